// zbar.dat as ZTree (or anything else) may leave it: the parser must stay inside the bytes and
// describe a record that fits them, and the poll and the writers must neither crash nor write
// beyond the record. A poll never writes; an invalid record is never accepted.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fake/memory_file_system.h"
#include "viewer/ztree/zbar_link.h"

using namespace ovra::viewer::ztree;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZbarStrings s;
  if (parseZbarStrings(data, size, s)) {
    if (!(s.path < s.auxString && s.auxString < s.commandText && s.commandText < s.end &&
          s.end + kZbarTrailerSize <= size && s.checksum == zbarChecksum(data, s.end)))
      std::abort();
  }

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ovra::platform::MemoryFileSystem files;
  files.files["zbar.dat"] = bytes;
  ZbarLink link;
  link.zbarPath = "zbar.dat";
  link.ztreeWindow = 1;
  link.ztreeInstances[0] = 1;
  const ZbarEvent first = pollZbar(link, files);
  if (files.files["zbar.dat"] != bytes) std::abort();
  if (first != ZbarEvent::Nothing && first != ZbarEvent::Key && !link.recordValid) std::abort();
  link.reloadRequest = ReloadRequest::Refresh;
  pollZbar(link, files);

  acknowledgeZbar(link, files);
  reportYFailure(link, files, 'e', "File Error");
  rewriteZbarPath(link, files, "\\name.txt");
  if (link.recordLength > kZbarMaxRecord) std::abort();
  return 0;
}
