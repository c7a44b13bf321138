// Large PNGs in memory: our inflate against zlib's and libdeflate's on their image data, and our whole decode into
// the bitmap layout against libpng's decode into the same layout (blue-green-red(-alpha) rows,
// padded to 4 bytes), with the same allocation rules on both sides. The pictures are made in the
// build tree (CMakeLists.txt here).

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/byte_reader.h"
#include "platform/fake/fake_heap.h"
#include "viewer/images/png/inflate.h"
#include "viewer/images/png/png_decoder.h"

namespace {

using namespace ovra;

// One of the benchmark pictures: 8-bit truecolor, with or without alpha, not interlaced.
struct Picture {
  std::string file;
  std::string imageData;  // the IDAT chunks' data, joined
  size_t inflatedSize = 0;
  size_t height = 0, stride = 0;
  bool ok = false;
};

uint32_t big32(const std::string& s, size_t at) { return ByteReader(s, ByteOrder::Big).u32At(at); }

Picture load(const std::string& path) {
  Picture p;
  std::ifstream in(path, std::ios::binary);
  p.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (p.file.size() < 33 || p.file[24] != 8 || (p.file[25] != 2 && p.file[25] != 6) || p.file[28] != 0)
    return p;
  const size_t width = big32(p.file, 16), bytesPerPixel = p.file[25] == 2 ? 3 : 4;
  p.height = big32(p.file, 20);
  p.inflatedSize = p.height * (width * bytesPerPixel + 1);
  p.stride = (width * bytesPerPixel + 3) / 4 * 4;
  for (size_t at = 8; at + 12 <= p.file.size(); at += 12 + big32(p.file, at))
    if (p.file.compare(at + 4, 4, "IDAT") == 0) p.imageData += p.file.substr(at + 8, big32(p.file, at));
  p.ok = true;
  return p;
}

std::vector<std::string> picturePaths() {
  std::vector<std::string> paths;
  std::stringstream list(OVRA_PNG_BENCH_IMAGES);
  for (std::string path; std::getline(list, path, '|');)
    if (!path.empty()) paths.push_back(path);
  return paths;
}

// zlib streams made here with compress2 (inflate benchmarks only), named "NAME_levelN": the
// photograph's filtered rows ("photo_rows"), and a stream of mostly literals and short matches
// ("noise": a noisy walk with short repeats, as sensor noise in a picture gives).
std::string streamSource(const std::string& name) {
  if (name == "photo_rows") {
    Picture photo;
    for (const std::string& path : picturePaths())
      if (path.find("/photo_4mp_level6.png") != std::string::npos) photo = load(path);
    std::string rows(photo.inflatedSize, '\0');
    uLongf size = uLongf(rows.size());
    if (!photo.ok || uncompress(reinterpret_cast<Bytef*>(&rows[0]), &size,
                                reinterpret_cast<const Bytef*>(photo.imageData.data()),
                                uLong(photo.imageData.size())) != Z_OK)
      return "";
    return rows;
  }
  std::string noise(8 << 20, '\0');
  uint32_t seed = 1, value = 128;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (size_t i = 0; i < noise.size(); ++i) {
    const uint32_t r = next();
    if (r % 8 == 0 && i >= 64) {  // a short repeat, 3 to 10 bytes from up to 64 back
      const size_t distance = 1 + (r >> 3) % 64, length = 3 + (r >> 9) % 8;
      for (size_t k = 0; k < length && i < noise.size(); ++k, ++i) noise[i] = noise[i - distance];
      --i;
      continue;
    }
    value += (r >> 3) % 9 - 4;
    noise[i] = char(value);
  }
  return noise;
}

Picture makeStream(const std::string& key) {
  Picture p;
  const size_t cut = key.rfind("_level");
  const std::string raw = streamSource(key.substr(0, cut));
  if (raw.empty()) return p;
  uLongf size = compressBound(uLong(raw.size()));
  p.imageData.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(&p.imageData[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
                uLong(raw.size()), std::atoi(key.c_str() + cut + 6)) != Z_OK)
    return p;
  p.imageData.resize(size);
  p.inflatedSize = raw.size();
  p.ok = true;
  return p;
}

const char* const kStreams[] = {"photo_rows_level6", "photo_rows_level9", "noise_level6", "noise_level9"};

// Read and checked on first use, so that runs of other benchmarks do not pay for it.
const Picture& picture(const std::string& path) {
  static std::map<std::string, Picture> loaded;
  auto it = loaded.find(path);
  if (it == loaded.end())
    it = loaded.emplace(path, path.find('/') == std::string::npos ? makeStream(path) : load(path)).first;
  return it->second;
}

bool ready(benchmark::State& state, const Picture& p) {
  if (!p.ok) state.SkipWithError("picture missing or not decodable");
  return p.ok;
}

void inflateOurs(benchmark::State& state, const std::string& path) {
  const Picture* p = &picture(path);
  if (!ready(state, *p)) return;
  std::vector<uint8_t> out(p->inflatedSize);
  const auto* in = reinterpret_cast<const uint8_t*>(p->imageData.data());
  for (auto _ : state)
    if (!images::inflateZlib(in, p->imageData.size(), out.data(), out.size())) state.SkipWithError("inflate");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

void inflateZlib(benchmark::State& state, const std::string& path) {
  const Picture* p = &picture(path);
  if (!ready(state, *p)) return;
  std::vector<uint8_t> out(p->inflatedSize);
  for (auto _ : state) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p->imageData.data()));
    z.avail_in = uInt(p->imageData.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("zlib");
    inflateEnd(&z);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

// libdeflate decompresses a whole zlib stream at once, into a buffer of known size, as ours does.
void inflateLibdeflate(benchmark::State& state, const std::string& path) {
  const Picture* p = &picture(path);
  if (!ready(state, *p)) return;
  std::vector<uint8_t> out(p->inflatedSize);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    size_t got = 0;
    if (libdeflate_zlib_decompress(d, p->imageData.data(), p->imageData.size(), out.data(), out.size(), &got) !=
            LIBDEFLATE_SUCCESS ||
        got != out.size())
      state.SkipWithError("libdeflate");
  }
  libdeflate_free_decompressor(d);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

// A heap that keeps given-back blocks for the next request of the same size, so that a decode
// writes into memory touched before, as the reference does when its output is reused.
class RecyclingHeap final : public platform::Heap {
 public:
  ~RecyclingHeap() override {
    for (auto& kept : kept_) std::free(kept.second);
  }
  void* allocate(size_t size) override {
    const auto it = kept_.find(size);
    void* block = it == kept_.end() ? std::malloc(size) : it->second;
    if (it != kept_.end()) kept_.erase(it);
    if (block) sizes_[block] = size;
    return block;
  }
  void release(void* block) override {
    if (block) kept_.emplace(sizes_[block], block);
  }

 private:
  std::multimap<size_t, void*> kept_;
  std::map<void*, size_t> sizes_;
};

// Our decode: the file copied into the decoder, then decoded into its own block in the bitmap
// layout, which is its output (a bitmap is made straight from it). Every block comes from `heap`.
bool oursDecode(platform::Heap& heap, const std::string& file) {
  images::PngState png;
  images::pngInit(png, heap);
  platform::BitmapInfo info;
  const bool ok = images::pngOpenBytes(png, reinterpret_cast<const uint8_t*>(file.data()), file.size()) &&
                  images::pngDecode(png) && images::pngBitmapInfo(png, images::kPngOwnFormat, info);
  benchmark::DoNotOptimize(png.pixels);
  images::pngFree(png);
  return ok;
}

struct Source {
  const std::string* file;
  size_t position;
};

void readFromSource(png_structp png, png_bytep out, png_size_t size) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (s->position + size > s->file->size()) png_error(png, "end of file");
  std::memcpy(out, s->file->data() + s->position, size);
  s->position += size;
}

// libpng with the transformations that give the same layout for these (truecolor) pictures.
bool libpngDecode(const std::string& file, uint8_t* bits, size_t stride, std::vector<png_bytep>& rows) {
  Source source{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, readFromSource);
  png_read_info(png, info);
  png_set_bgr(png);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = bits + y * stride;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Both sides write into memory touched before (`Reused`), or both take their output from the heap
// afresh for each decode, as the viewer does with the bitmap of every picture. Fresh memory costs
// its first touch, page by page, the same on both sides: on some virtual machines that cost is
// larger than libpng's whole decode of a large picture, and it then decides the fresh ratio.
template <bool Reused>
void decodeOurs(benchmark::State& state, const std::string& path) {
  const Picture* p = &picture(path);
  if (!ready(state, *p)) return;
  platform::FakeHeap fresh;
  RecyclingHeap recycled;
  platform::Heap& heap = Reused ? static_cast<platform::Heap&>(recycled) : fresh;
  if (Reused) oursDecode(heap, p->file);  // its blocks touched before timing
  for (auto _ : state)
    if (!oursDecode(heap, p->file)) state.SkipWithError("decode");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p->stride * p->height));
}

template <bool Reused>
void decodeLibpng(benchmark::State& state, const std::string& path) {
  const Picture* p = &picture(path);
  if (!ready(state, *p)) return;
  const size_t size = p->stride * p->height;
  std::vector<png_bytep> rows(p->height);
  std::vector<uint8_t> kept(Reused ? size : 0);
  for (auto _ : state) {
    uint8_t* bits = Reused ? kept.data() : static_cast<uint8_t*>(std::malloc(size));
    if (!bits || !libpngDecode(p->file, bits, p->stride, rows)) state.SkipWithError("libpng");
    if (!Reused) std::free(bits);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// The aims: inflate at least as fast as libdeflate, a decode at least 3 times as fast as libpng.
constexpr double kInflateGoal = 1.0;
constexpr double kDecodeGoal = 3.0;

const bool registered = [] {
  for (const std::string& path : picturePaths()) {
    const std::string n = path.substr(path.find_last_of('/') + 1, path.size() - path.find_last_of('/') - 5);
    const auto add = [&](const std::string& name, void (*run)(benchmark::State&, const std::string&)) {
      benchmark::RegisterBenchmark((name + "/" + n).c_str(), run, path)->Unit(benchmark::kMillisecond);
    };
    add("PngInflate_Ours", inflateOurs);
    add("PngInflate_Zlib", inflateZlib);
    add("PngInflate_Libdeflate", inflateLibdeflate);
    add("PngDecode_Ours", decodeOurs<true>);
    add("PngDecode_Libpng", decodeLibpng<true>);
    add("PngDecode_OursFresh", decodeOurs<false>);
    add("PngDecode_LibpngFresh", decodeLibpng<false>);
    bench::registerRatio("png inflate " + n + " (zlib / ours)", "PngInflate_Ours/" + n, "PngInflate_Zlib/" + n);
    bench::registerRatio("png inflate " + n + " (libdeflate / ours)", "PngInflate_Ours/" + n,
                         "PngInflate_Libdeflate/" + n, kInflateGoal);
    bench::registerRatio("png decode " + n + " (libpng / ours)", "PngDecode_Ours/" + n, "PngDecode_Libpng/" + n,
                         kDecodeGoal);
    bench::registerRatio("png decode " + n + ", output fresh (libpng / ours)", "PngDecode_OursFresh/" + n,
                         "PngDecode_LibpngFresh/" + n);
  }
  for (const std::string n : kStreams) {
    benchmark::RegisterBenchmark(("PngInflate_Ours/" + n).c_str(), inflateOurs, n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PngInflate_Libdeflate/" + n).c_str(), inflateLibdeflate, n)
        ->Unit(benchmark::kMillisecond);
    bench::registerRatio("png inflate " + n + " (libdeflate / ours)", "PngInflate_Ours/" + n,
                         "PngInflate_Libdeflate/" + n, kInflateGoal);
  }
  return true;
}();

}  // namespace
