/*
 * Unpacks single members of a zip archive held in memory. Opening looks for the end record from
 * the back, follows its offset to the central directory and notes each entry there. A read then
 * finds the entry by name, checks its local header and sizes, and copies or inflates the data.
 * Nothing is unpacked until it is asked for.
 */
#include "data/zip_archive.h"

#include <cstdint>

#include <zlib.h>

namespace tarvik::data {

namespace {

// Larger members are surely not a sheet a label run needs, and a bomb otherwise.
constexpr std::size_t max_member_size = std::size_t{256} << 20;
// Deflate packs at most about 1 032 to 1: a member claiming more is damaged.
constexpr std::size_t max_deflate_ratio = 1100;

// Joins n bytes, lowest first: the bytes 50 4b give 0x4b50. n must be at most 4, and the caller
// must have checked that at + n stays inside b.
std::uint32_t le(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

Result<ZipArchive> ZipArchive::open(std::string_view bytes) {
  constexpr std::size_t end_size = 22;
  if (bytes.size() < end_size) return fail("not a zip archive");
  // The end record sits within the last 64 KiB (its comment's length) of the file.
  std::size_t lowest = bytes.size() > end_size + 65535 ? bytes.size() - end_size - 65535 : 0;
  std::optional<std::size_t> end;
  // Starts at the last place where 22 bytes still fit, so the record nearest the end wins. The
  // decrement in the condition lets the body see `lowest` itself, even when it is 0.
  for (std::size_t at = bytes.size() - end_size + 1; at-- > lowest;) {
    if (le(bytes, at, 4) == 0x06054b50) {
      end = at;
      break;
    }
  }
  if (!end) return fail("not a zip archive");
  std::size_t count = le(bytes, *end + 10, 2);
  std::size_t offset = le(bytes, *end + 16, 4);
  ZipArchive zip;
  zip.bytes_ = bytes;
  std::size_t at = offset;
  for (std::size_t i = 0; i < count; ++i) {
    if (at + 46 > bytes.size() || le(bytes, at, 4) != 0x02014b50) return fail("a damaged zip archive");
    Entry e;
    e.method = static_cast<std::uint16_t>(le(bytes, at + 10, 2));
    e.compressed = le(bytes, at + 20, 4);
    e.size = le(bytes, at + 24, 4);
    std::size_t name_length = le(bytes, at + 28, 2);
    std::size_t extra = le(bytes, at + 30, 2);
    std::size_t comment = le(bytes, at + 32, 2);
    e.local_header = le(bytes, at + 42, 4);
    if (at + 46 + name_length > bytes.size()) return fail("a damaged zip archive");
    e.name = std::string(bytes.substr(at + 46, name_length));
    zip.entries_.push_back(std::move(e));
    at += 46 + name_length + extra + comment;
  }
  return zip;
}

const ZipArchive::Entry* ZipArchive::find(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

Result<std::optional<std::string>> ZipArchive::read(std::string_view name) const {
  const Entry* e = find(name);
  if (!e) return std::optional<std::string>();
  const std::string damaged = "the member " + std::string(name) + " is damaged";
  std::size_t at = e->local_header;
  if (at + 30 > bytes_.size() || le(bytes_, at, 4) != 0x04034b50) return fail(damaged);
  // The local header has its own name and extra lengths, which may differ from the central ones,
  // so the data start is worked out from these.
  std::size_t data = at + 30 + le(bytes_, at + 26, 2) + le(bytes_, at + 28, 2);
  if (data + e->compressed > bytes_.size() || e->size > max_member_size) return fail(damaged);
  // Checked before the output buffer is allocated: 10 packed bytes may claim at most 10 * 1100 +
  // 1024 = 12024 bytes.
  if (e->method == 8 && e->size > e->compressed * max_deflate_ratio + 1024) return fail(damaged);
  std::string_view packed = bytes_.substr(data, e->compressed);
  if (e->method == 0) return std::optional<std::string>(std::string(packed));
  if (e->method != 8) return fail("the member " + std::string(name) + " is packed in a way this reader does not know");

  std::string out(e->size, '\0');
  z_stream z{};
  // Negative window bits tell zlib to expect raw deflate data, without a zlib header or checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail(damaged);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&z, Z_FINISH);
  std::size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  if (status != Z_STREAM_END || produced != e->size) return fail(damaged);
  return std::optional<std::string>(std::move(out));
}

}  // namespace tarvik::data
