// Storing and loading the player record on a real SQLite store in a temporary directory: the
// first record, and one with ten planets of ten levels played; the level tap's writes, batched or not.
#include "profile/record_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/store/sqlite_store.h"
#include "profile/user.h"

namespace {

// Gives each benchmark a SQLite store in a fresh temporary directory that is deleted with the
// object, so runs share no data. The benchmarks first check that the store opened, then prepare
// their record outside the timed loop, so that building it is not counted. Saving, loading and the
// level tap's three writes are each timed against that one store, whose keys are overwritten
// rather than added to.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hexspin-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    if (mkdtemp(pattern.data())) dir_ = pattern;
    log_.toStderr(false);
    auto opened = platform::SqliteStore::open((dir_ / "store.db").string(), log_);
    if (opened) store_ = std::move(opened).value();
  }
  ~TempStore() {
    // The database must be closed before its directory is removed.
    store_.reset();
    std::error_code ec;
    // The error code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // Still owned by TempStore; null when opening failed.
  platform::SqliteStore* store() { return store_.get(); }

 private:
  std::filesystem::path dir_;
  platform::Log log_;
  std::unique_ptr<platform::SqliteStore> store_;
};

profile::User record(int planets) {
  profile::User u = profile::firstRecord("0f8fad5b-d9cb-469f-a165-70867728950e");
  // Drops whatever planets the first record came with, so the count is exactly the one asked for.
  u.planetDTO.clear();
  for (int p = 0; p < planets; ++p) {
    profile::Planets planet;
    planet.planetNumber = p;
    // Every planet but the last is finished; with one planet, none is.
    planet.hasFinished = p + 1 < planets;
    // Varied but repeatable values: l = 4 gives {1348, 4, 2}.
    for (int l = 0; l < 10; ++l) planet.levelDTOs.push_back({1200 + 37 * l, l, 1 + l % 3});
    u.planetDTO.push_back(planet);
  }
  return u;
}

void BM_StoreUser(benchmark::State& state) {
  TempStore t;
  if (!t.store()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  const profile::User u = record(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!profile::storeUser(*t.store(), u)) state.SkipWithError("store failed");
}
BENCHMARK(BM_StoreUser)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_LoadUser(benchmark::State& state) {
  TempStore t;
  if (!t.store()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  // Saved once before timing, so the loop measures loading alone.
  profile::storeUser(*t.store(), record(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto loaded = profile::loadUser(*t.store());
    if (!loaded.ok()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadUser)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The three keys a level tap writes: as one batch (one transaction, one flush) and, for
// comparison, as three writes of their own.
void BM_LevelTapWrites(benchmark::State& state) {
  TempStore t;
  if (!t.store()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  // The JSON is made once, so neither variant is charged for it.
  const std::string text = profile::toJson(record(10));
  const bool batched = state.range(0) == 1;
  for (auto _ : state) {
    bool ok = true;
    if (batched) {
      ok = t.store()->commit(platform::WriteBatch()
                                 .setText("lastLifeUsed", "2024-03-10T12:00:00+01:00")
                                 .setText("user", text)
                                 .setInt("currentLevel", 3));
    } else {
      // Stops at the first write that fails, leaving the earlier ones stored.
      ok = t.store()->setText("lastLifeUsed", "2024-03-10T12:00:00+01:00") && t.store()->setText("user", text) &&
           t.store()->setInt("currentLevel", 3);
    }
    if (!ok) state.SkipWithError("write failed");
  }
  state.SetLabel(batched ? "one batch" : "three writes");
}
// 1 selects the batch; 3 selects the separate writes, as would any value but 1.
BENCHMARK(BM_LevelTapWrites)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
