#pragma once
// Small PNG files made by the tests: chunks with correct CRCs, image data compressed by zlib.

#include <cstdint>
#include <string>
#include <vector>

namespace ovra::images::test {

std::string chunk(const std::string& type, const std::string& data);
std::string ihdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                     uint8_t interlace = 0);
std::string zlibCompress(const std::string& raw, int level = 6);
// Signature + IHDR + the given chunks + IEND.
std::string pngFile(const std::string& ihdr, const std::vector<std::string>& chunks);
// A plain image: IHDR, one IDAT with `filtered` (rows with their filter bytes) compressed.
std::string simplePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                      const std::string& filtered, const std::vector<std::string>& extraChunks = {});

std::string readFile(const std::string& path);
std::string fixture(const std::string& relative);  // a file of tests/fixtures

}  // namespace ovra::images::test
