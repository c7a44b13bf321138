// Sorts a text file's lines as Qsort,a does (whole lines, byte order), with the sort engine's
// steps run back to back instead of one per timer tick: `ovra_sort_file FILE [OUTPUT]`. The
// benchmark times it as a whole process against GNU sort on the same file.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/fake_file_system.h"
#include "viewer/transform/sort_engine.h"

int main(int argc, char** argv) {
  using namespace ovra::viewer::transform;
  if (argc < 2) {
    std::fprintf(stderr, "usage: ovra_sort_file FILE [OUTPUT]\n");
    return 2;
  }
  ovra::platform::FakeFileSystem files;  // a private folder; the input is linked into it
  std::filesystem::create_symlink(std::filesystem::absolute(argv[1]), files.hostPath("in.txt"));
  std::vector<uint8_t> workBuffer(3 * size_t(kSortRegionBytes));
  SortRegions regions{workBuffer.data(), workBuffer.data() + kSortRegionBytes, workBuffer.data() + 2 * kSortRegionBytes};
  SortTables tables;
  resetSortTables(tables);
  SortJob job;
  if (!job.start(files, makeSortKey(SortFields{}, tables), regions, u"in.txt", u"in.txt.srt")) return 1;
  SortStatus status;
  while ((status = job.step()) == SortStatus::Running) {
  }
  if (status != SortStatus::Done) return 1;
  if (argc > 2) std::filesystem::copy_file(files.hostPath("in.txt.srt"), argv[2],
                                           std::filesystem::copy_options::overwrite_existing);
  return 0;
}
