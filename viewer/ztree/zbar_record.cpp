/*
 * Builds, parses and seals zbar.dat records in memory; opening, reading and writing the file is
 * left to the callers. The parser computes the checksum but does not compare it with the stored
 * one, which is the caller's decision. The writer lays out header, ZTree bytes and strings first
 * and seals last, because the sum covers everything before it.
 */
#include "viewer/ztree/zbar_record.h"

namespace ovra::viewer::ztree {

uint16_t zbarChecksum(const uint8_t* bytes, size_t size, uint16_t sum) {
  // The cast drops the carry: from sum 0x8001 and byte 0x02, the rotation gives 0x0003 and the
  // result is 0x0005.
  for (size_t i = 0; i < size; ++i) sum = uint16_t(((sum << 1) | (sum >> 15)) + bytes[i]);
  return sum;
}

bool parseZbarStrings(const uint8_t* record, size_t size, ZbarStrings& strings) {
  if (size <= kHeaderLengthOffset) return false;
  const size_t n = record[kHeaderLengthOffset];
  if (n == 0) return false;
  const size_t path = kHeaderLengthOffset + n;
  // N cancels out: 11 + N + 1053 - (N - 1) is 1065 for every N, so the third terminator lies at
  // offset 1064 at the latest.
  const size_t budgetEnd = path + kZbarStringBudget - (n - 1);
  const size_t limit = size < budgetEnd ? size : budgetEnd;
  size_t starts[3] = {path, 0, 0};
  size_t at = path;
  for (int terminator = 0; terminator < 3; ++terminator) {
    while (at < limit && record[at] != 0) ++at;
    if (at >= limit) return false;
    ++at;
    if (terminator < 2) starts[terminator + 1] = at;
  }
  if (at + kZbarTrailerSize > size) return false;
  // Filled in only after the last check, so a failed parse leaves the caller's offsets untouched.
  strings.path = starts[0];
  strings.auxString = starts[1];
  strings.commandText = starts[2];
  strings.end = at;
  strings.checksum = zbarChecksum(record, at);
  return true;
}

void sealZbarRecord(uint8_t* record, size_t end) {
  storeLe16(record + end, zbarChecksum(record, end));
  storeLe16(record + end + 2, loadLe16(record + kSequenceOffset));
}

std::string writeZbarRecord(const ZbarFields& f) {
  const std::string* strings[] = {&f.path, &f.auxString, &f.commandText};
  size_t stringBytes = 0;
  for (const std::string* s : strings) {
    if (s->find('\0') != std::string::npos) return std::string();
    stringBytes += s->size() + 1;
  }
  // The budget would allow one byte more than the reader takes in: the whole record must fit.
  const size_t total = kHeaderLengthOffset + 1 + f.ztreeData.size() + stringBytes + kZbarTrailerSize;
  // N is the ZTree byte count plus one and is stored in a single byte, hence at most 254.
  if (f.ztreeData.size() > 254 || total > kZbarMaxRecord) return std::string();

  std::string bytes(kHeaderLengthOffset + 1, '\0');
  uint8_t* header = reinterpret_cast<uint8_t*>(&bytes[0]);
  ByteWriter out(header, bytes.size());
  out.u16At(kSequenceOffset, f.sequence);
  out.u32At(kWindowOffset, f.ztreeWindow);
  header[kStatusOffset] = f.status;
  header[kModeOffset] = f.ztreeMode;
  header[kCommandOffset] = f.command;
  header[kArgumentOffset] = f.argument;
  header[kEntryKindOffset] = f.entryKind;
  header[kHeaderLengthOffset] = uint8_t(f.ztreeData.size() + 1);
  bytes += f.ztreeData;
  for (const std::string* s : strings) bytes.append(*s).push_back('\0');
  const size_t end = bytes.size();
  bytes.resize(end + kZbarTrailerSize);
  sealZbarRecord(reinterpret_cast<uint8_t*>(&bytes[0]), end);
  return bytes;
}

std::string neutralZbarRecord() { return writeZbarRecord(ZbarFields{}); }

}  // namespace ovra::viewer::ztree
