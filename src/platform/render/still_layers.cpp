// The split of a frame into a cached picture of still items and the items drawn over it.
#include "platform/render/still_layers.h"

#include <algorithm>

namespace platform {

std::uint64_t StillLayers::keyOf(const engine::DrawItem& item, std::size_t index) {
  // Items without a source are told apart by their place in the list alone.
  return item.source != 0 ? item.source : (std::uint64_t{1} << 63) | index;
}

bool StillLayers::reusable(const engine::DrawList& list, const std::vector<std::uint64_t>& keys,
                           const std::vector<PixelBox>& boxes, std::vector<bool>& baked) const {
  if (!valid_) return false;
  std::vector<const PixelBox*> loose;
  std::size_t next = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!bakedKeys_.count(keys[i])) {
      loose.push_back(&boxes[i]);
      continue;
    }
    if (next >= baked_.size() || baked_[next].first != keys[i] || !(baked_[next].second == list[i])) return false;
    for (const PixelBox* b : loose)
      if (b->overlaps(boxes[i])) return false;
    baked[i] = true;
    ++next;
  }
  return next == baked_.size();
}

void StillLayers::remember(const engine::DrawList& list, const std::vector<std::uint64_t>& keys) {
  // Assigned over the last frame's, whose room and strings are reused: no allocation a frame.
  lastList_ = list;
  lastKeys_ = keys;
}

StillLayers::Plan StillLayers::plan(const engine::DrawList& list, const std::vector<PixelBox>& boxes,
                                    float pictureArea) {
  Plan out;
  out.baked.assign(list.size(), false);
  std::vector<std::uint64_t>& keys = keys_;
  keys.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) keys[i] = keyOf(list[i], i);
  sorted_ = keys;
  std::sort(sorted_.begin(), sorted_.end());
  const bool unique = std::adjacent_find(sorted_.begin(), sorted_.end()) == sorted_.end();
  if (!unique || boxes.size() != list.size()) {  // cannot follow the items: draw them all
    valid_ = false;
    lastList_.clear();
    lastKeys_.clear();
    return out;
  }
  if (reusable(list, keys, boxes, out.baked)) {
    out.cached = true;
    remember(list, keys);
    return out;
  }

  // What changed since the last frame. Most of the screen changing (a new scene, a page sliding
  // in, a fade) is drawn as it is: a picture made now would not last.
  std::unordered_map<std::uint64_t, std::size_t> last;
  last.reserve(lastKeys_.size());
  for (std::size_t i = 0; i < lastKeys_.size(); ++i) last.emplace(lastKeys_[i], i);
  std::vector<bool> changed(list.size(), false);
  std::size_t changedCount = 0;
  float changedArea = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto it = last.find(keys[i]);
    if (it != last.end() && lastList_[it->second] == list[i]) continue;
    changed[i] = true;
    ++changedCount;
    changedArea += boxes[i].area();
  }
  const bool firstFrame = lastKeys_.empty();
  remember(list, keys);
  if (firstFrame || changedCount * 2 > list.size() || changedArea > pictureArea / 2) {
    valid_ = false;
    loose_.clear();
    out.baked.assign(list.size(), false);
    return out;
  }

  // Loose: what moved before and is still there, and what moved now; all of it while it is small.
  std::unordered_set<std::uint64_t> loose;
  float looseArea = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (changed[i] || loose_.count(keys[i])) {
      loose.insert(keys[i]);
      looseArea += boxes[i].area();
    }
  if (looseArea > kLooseScreens * pictureArea) {
    loose.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (changed[i]) loose.insert(keys[i]);
  }

  // Bake in order everything not loose that no loose item below it overlaps; what such an item
  // covers is drawn loose too, so the order of the picture never changes.
  std::vector<const PixelBox*> drawnLoose;
  baked_.clear();
  bakedKeys_.clear();
  out.baked.assign(list.size(), false);
  for (std::size_t i = 0; i < list.size(); ++i) {
    bool bake = !loose.count(keys[i]);
    for (std::size_t k = 0; bake && k < drawnLoose.size(); ++k) bake = !drawnLoose[k]->overlaps(boxes[i]);
    if (!bake) {
      drawnLoose.push_back(&boxes[i]);
      continue;
    }
    out.baked[i] = true;
    baked_.emplace_back(keys[i], list[i]);
    bakedKeys_.insert(keys[i]);
  }
  loose_ = std::move(loose);
  valid_ = !baked_.empty();
  out.cached = valid_;
  out.remake = valid_;
  return out;
}

}  // namespace platform
