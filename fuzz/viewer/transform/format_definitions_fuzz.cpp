// Ovra.fmt as a user may leave it, asked for a pair named by the input's first six bytes: the
// reader stays inside the bytes, and a substitution table it accepts converts any input without
// reading outside the table.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/transform/format_conversion.h"

using namespace ovra::viewer::transform;

namespace {

class NullFile final : public ovra::platform::File {
 public:
  bool read(void*, uint32_t, uint32_t& done) override { return (done = 0), false; }
  bool write(const void*, uint32_t size, uint32_t& done) override { return (done = size), true; }
  bool seek(uint64_t) override { return true; }
  bool size(uint64_t& s) override { return (s = 0), true; }
  bool truncateHere() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string fields = std::string(bytes.substr(0, 3)) + "," + std::string(bytes.substr(3, 3)) + "\r";
  const std::string_view file = bytes.substr(6, kFormatFileBytes);
  FormatPlan plan;
  if (acceptFormatCommand(fields, false, file, plan) != FormatAccept::Ok) return 0;
  if (plan.kind == FormatKind::Substitution && plan.table->notFound.remove == false &&
      !plan.table->twoBytes && plan.table->notFound.value > 0xFF) {
    std::abort();  // a one-byte table holds one-byte values only
  }
  std::vector<uint8_t> buffer(64);
  NullFile sink;
  FormatOutput out(buffer.data(), uint32_t(buffer.size()), &sink);
  FormatConverter converter(plan);
  converter.convert(data, uint32_t(size), out);
  converter.finish(out);
  return 0;
}
