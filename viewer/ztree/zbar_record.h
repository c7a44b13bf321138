#pragma once
// zbar.dat, the record ZTree writes whenever its highlight bar moves or it passes a command on,
// and that the viewer writes back: a fixed header, bytes owned by ZTree, three zero-terminated
// strings, a checksum and a copy of the sequence word as the file's last two bytes. All integers
// are little-endian. One writer and one parser serve the viewer and the ZTree stand-in alike.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/byte_reader.h"

namespace ovra::viewer::ztree {

constexpr char kZbarFile[] = "zbar.dat";

// Offsets of the fixed header.
constexpr size_t kSequenceOffset = 0;
constexpr size_t kWindowOffset = 2;
constexpr size_t kStatusOffset = 6;
constexpr size_t kModeOffset = 7;
constexpr size_t kCommandOffset = 8;
constexpr size_t kArgumentOffset = 9;
constexpr size_t kEntryKindOffset = 10;
constexpr size_t kHeaderLengthOffset = 11;

constexpr size_t kZbarHeaderRead = 10;       // what the poll reads on every tick
constexpr size_t kZbarMaxRecord = 1068;      // the whole record at most
constexpr size_t kZbarStringBudget = 1053;   // for the three strings, less the ZTree bytes (N - 1)
constexpr size_t kZbarTrailerSize = 4;       // checksum and sequence copy

// Command characters.
constexpr uint8_t kCommandShow = '@';        // nothing pending; also the acknowledgement mark
constexpr uint8_t kCommandCtrlKey = '^';
constexpr uint8_t kCommandAltKey = '~';
constexpr uint8_t kCommandY = 'Y';
constexpr uint8_t kCommandQuit = 'Q';
constexpr uint8_t kCommandYList = 'y';
constexpr uint8_t kCommandHold = 'h';
constexpr uint8_t kCommandWait = 'w';

// The argument of a "Y" record typed at ZTree's Y prompt: the command concerns the highlighted
// file only ("t" under Ctrl-Y: the tagged files, one record each).
constexpr uint8_t kArgumentHighlighted = 's';

constexpr uint8_t kStatusInvalid = '-';      // the record is to be ignored entirely
constexpr uint8_t kEntryFile = 'F';
constexpr uint8_t kEntryDirectory = 'D';

// Rotate left by one, then add the byte: over `size` bytes, continuing from `sum`.
uint16_t zbarChecksum(const uint8_t* bytes, size_t size, uint16_t sum = 0);

// Where the strings of a record lie, and the checksum computed over it.
struct ZbarStrings {
  size_t path = 0;         // 11 + N
  size_t auxString = 0;    // after the path's terminator
  size_t commandText = 0;  // after the second terminator
  size_t end = 0;          // after the third terminator: where the checksum is stored
  uint16_t checksum = 0;   // computed over offsets 0 .. end - 1
};

// Finds the three strings of the `size` bytes at `record` and sums the record. Fails when N is 0,
// when the third terminator is not within the string budget, or when the checksum and the
// sequence copy do not fit in the bytes given after it.
bool parseZbarStrings(const uint8_t* record, size_t size, ZbarStrings& strings);

// Stores the checksum of the record's first `end` bytes at `end` and the sequence word after it;
// the record is then end + 4 bytes long.
void sealZbarRecord(uint8_t* record, size_t end);

// Every field of a record, as a writer fills it.
struct ZbarFields {
  uint16_t sequence = 0;
  uint32_t ztreeWindow = 0;
  uint8_t status = 0x82;
  uint8_t ztreeMode = 'n';
  uint8_t command = kCommandShow;
  uint8_t argument = '-';
  uint8_t entryKind = kEntryDirectory;
  std::string ztreeData = std::string("\x01\0\0\0\0\0\0", 7);  // N - 1 bytes; N = size + 1
  std::string path = "X:\\";
  std::string auxString;
  std::string commandText;
};

// The complete record with checksum and trailer; empty when the fields break the format (a zero
// byte inside a string, more than 254 ZTree bytes, a record longer than kZbarMaxRecord).
std::string writeZbarRecord(const ZbarFields& fields);

// The 29-byte record the viewer writes at start: it names "X:\" as a directory and sums to 0xA4CC.
std::string neutralZbarRecord();

}  // namespace ovra::viewer::ztree
