#pragma once
// How the viewer opens zbar.dat, shared by the poll and the writers: reading and writing, sharing
// both with ZTree, through the kept handle when there is one.

#include <memory>

#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {

platform::OpenMode zbarOpenMode(platform::Disposition disposition);

// The kept handle when it is open; otherwise `zbarPath` opened for this one use into `temporary`.
// Null when the file cannot be opened.
platform::File* zbarFile(ZbarLink& link, platform::FileSystem& files,
                         platform::Disposition disposition,
                         std::unique_ptr<platform::File>& temporary);

// From offset 0: the 10-byte header, then up to `more` bytes after it. False when the header is
// short or marked invalid; `length` is what arrived.
bool readZbarRecord(platform::File& file, uint8_t* buffer, size_t more, size_t& length);

bool writeZbarAt(platform::File& file, uint64_t offset, const uint8_t* data, size_t size);

}  // namespace ovra::viewer::ztree
