// PNG writing: a filter chosen row by row as most encoders do, deflated straight into IDAT chunks,
// so a screenshot never needs a second copy of the picture in memory.
#include "platform/render/png_file.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Writes an RGB PNG as a stream: each RGBA row loses its alpha, is filtered by filterRow and
// deflated into one 64 KiB buffer, which leaves as an IDAT chunk whenever it is full. Only the
// current row, the one above and the filter trials are held besides that buffer. ChunkWriter
// remembers a failed write, so writePng asks for the outcome once, at the end. Signature, IHDR,
// IDAT and IEND must follow in this order.
constexpr int kChannels = 3;
constexpr std::size_t kChunkBytes = 1 << 16;

// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Frames data as length, type, data and checksum. The file is borrowed and must outlive the
// writer. After one failure ok_ stays false and later calls write nothing.
class ChunkWriter {
 public:
  explicit ChunkWriter(std::FILE* f) : file_(f) {}
  void write(const char* type, const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8], tail[4];
    put32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    // The checksum covers the type and the data but not the length, so it starts at head + 4.
    uLong crc = crc32(0, head + 4, 4);
    // Skipped for empty chunks: given a null buffer, crc32 returns its start value and the type's
    // checksum would be lost. IEND passes null.
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    put32(tail, static_cast<std::uint32_t>(crc));
    ok_ = ok_ && std::fwrite(head, 1, 8, file_) == 8 && (size == 0 || std::fwrite(data, 1, size, file_) == size) &&
          std::fwrite(tail, 1, 4, file_) == 4;
  }
  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

// Picks the neighbour nearest to a + b - c, with ties going to a, then b, as decoders do. For a
// 10, b 20, c 12 the estimate is 18 and the distances are 8, 2 and 6, so b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The row filtered five ways (none, sub, up, average, Paeth); the one whose bytes, read as signed,
// sum smallest usually deflates best. out holds the filter byte, then the row.
void filterRow(const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& above,
               std::array<std::vector<std::uint8_t>, 5>& trial, std::vector<std::uint8_t>*& best) {
  const std::size_t n = row.size();
  long bestCost = -1;
  for (int f = 0; f < 5; ++f) {
    std::vector<std::uint8_t>& out = trial[f];
    out.resize(n + 1);
    out[0] = static_cast<std::uint8_t>(f);
    long cost = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // Neighbours left of the first pixel count as 0, and a is the same channel one pixel back,
      // not the previous byte.
      const int a = i >= kChannels ? row[i - kChannels] : 0, b = above[i],
                c = i >= kChannels ? above[i - kChannels] : 0;
      const int predicted = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
      // The difference wraps modulo 256, which the decoder undoes: 5 minus a predicted 10 is
      // stored as 251 and costs 5.
      const auto v = static_cast<std::uint8_t>(row[i] - predicted);
      out[i + 1] = v;
      cost += v < 128 ? v : 256 - v;
    }
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      // Points into trial, so the bytes hold only until the next row is filtered; pump has
      // consumed them by then.
      best = &out;
    }
  }
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  if (width <= 0 || height <= 0 || !rgba || pitch < width * 4) return fail("no picture");
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return fail(std::strerror(errno));

  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, 8, file.get()) != 8) return fail("write failed");
  ChunkWriter chunks(file.get());
  std::uint8_t header[13] = {};
  put32(header, static_cast<std::uint32_t>(width));
  put32(header + 4, static_cast<std::uint32_t>(height));
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  chunks.write("IHDR", header, sizeof header);

  z_stream z{};
  // Once this succeeds, deflateEnd has to run, so the steps below record failure in ok instead of
  // returning.
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return fail("cannot start compressing");
  std::vector<std::uint8_t> packed(kChunkBytes);
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  // Deflates the pending input; full output buffers become IDAT chunks.
  auto pump = [&](int flush) {
    while (true) {
      const int r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) return false;
      if (z.avail_out == 0 || (flush == Z_FINISH && r == Z_STREAM_END)) {
        // The filled part: all 65536 bytes normally, or the remainder at the end of the stream.
        const std::size_t size = packed.size() - z.avail_out;
        if (size) chunks.write("IDAT", packed.data(), size);
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
      }
      // A row is done when its input is used up, though compressed bytes may wait in packed or in
      // z for later rows. Finishing is done only at the end of the stream.
      if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_in == 0) return true;
    }
  };

  const std::size_t rowBytes = static_cast<std::size_t>(width) * kChannels;
  std::vector<std::uint8_t> row(rowBytes), above(rowBytes, 0);
  std::array<std::vector<std::uint8_t>, 5> trial;
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < kChannels; ++k) row[static_cast<std::size_t>(x) * kChannels + k] = src[x * 4 + k];
    std::vector<std::uint8_t>* best = nullptr;
    filterRow(row, above, trial, best);
    z.next_in = best->data();
    z.avail_in = static_cast<uInt>(best->size());
    ok = pump(Z_NO_FLUSH);
    // This row becomes the one above without a copy; the old buffer is fully overwritten next
    // time.
    row.swap(above);
  }
  ok = ok && pump(Z_FINISH);
  deflateEnd(&z);
  if (!ok) return fail("compression failed");
  chunks.write("IEND", nullptr, 0);
  // Flushed here so that an error in the last buffered bytes is still reported; FileCloser ignores
  // the result of fclose.
  if (!chunks.ok() || std::fflush(file.get()) != 0) return fail("write failed");
  return true;
}

}  // namespace platform
