// The three index formats read from bytes made by hand, their errors, and the writers.
#include <gtest/gtest.h>

#include "archive/archive_state.h"
#include "archive/entry_reader.h"
#include "archive/lzss.h"
#include "archive/morvunarc_format.h"
#include "archive/mv2_format.h"
#include "archive/mva_format.h"

namespace {

// Takes ints so that values above 127 can be written plainly; each is cut to one byte.
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}
// Adds the zero byte that ends a name in the MVA and morvunarc indices.
std::string Z(const char* name) { return std::string(name) + '\0'; }

// Two entries: "a.txt" stored (3 bytes), "b\c.bmp" LZSS (2 stored bytes, 5 unpacked).
// Data offset = 6 + (6 + 13) + (8 + 13) = 46.
const std::string kLzssAbcde = EncodeLzss("abcde");
std::string HandMadeMva() {
  // Numbers are big-endian: a two-byte entry count, then the four-byte data offset. After each
  // name come one compression byte and three four-byte fields, namely offset, stored size and
  // unpacked size. Offsets count from the data offset, so the second entry lies at 46 + 3 = 49.
  return B({0, 2, 0, 0, 0, 46}) + Z("a.txt") + B({0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 3}) + Z("b\\c.bmp") +
         B({2, 0, 0, 0, 3, 0, 0, 0, static_cast<int>(kLzssAbcde.size()), 0, 0, 0, 5}) + "abc" + kLzssAbcde;
}

// Returns the entries seen before the scan ended, even if it ended as Broken; the callback returns
// true to let the scan go on.
std::vector<MvaRawEntry> ScanAll(const std::string& bytes, int32_t prefix, ScanEnd* end = nullptr) {
  std::vector<MvaRawEntry> seen;
  MemoryByteSource source(bytes);
  ScanEnd e = ScanMvaIndex(source, prefix, [&](const MvaRawEntry& x) {
    seen.push_back(x);
    return true;
  });
  if (end) *end = e;
  return seen;
}

TEST(MvaIndexFormat, ReadsHandMadeIndexWithEachPrefix) {
  for (int32_t prefix : {0, 1, 2, 3}) {
    // The filler is not zero, so a reader that took a prefix byte for part of the header would get
    // a wrong count.
    std::string bytes = std::string(static_cast<size_t>(prefix), '\x7F') + HandMadeMva();
    ScanEnd end;
    auto entries = ScanAll(bytes, prefix, &end);
    ASSERT_EQ(end, ScanEnd::Complete);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[0].compression, kMvaStored);
    EXPECT_EQ(entries[0].position, 46u);  // without the prefix
    EXPECT_EQ(entries[1].name, "b\\c.bmp");
    EXPECT_EQ(entries[1].compression, kMvaLzss);
    EXPECT_EQ(entries[1].position, 49u);
    EXPECT_EQ(entries[1].unpacked_size, 5u);
    MemoryByteSource source(bytes);
    std::string data;
    // Positions leave the prefix out, so whoever reads the data has to add it: with prefix 3 the
    // entry starts at byte 52.
    ASSERT_TRUE(ReadMvaEntryFrom(source, kMvaLzss, 49u + static_cast<uint64_t>(prefix), entries[1].stored_size, 5, EntryForm::Unpacked, data));
    EXPECT_EQ(data, "abcde");
  }
}

TEST(MvaIndexFormat, TruncationStopsAfterTheEntriesReadSoFar) {
  std::string bytes = HandMadeMva();
  const size_t first_entry_end = 6 + 19, index_end = 46;
  // Cuts of 0 to 24 bytes yield no entry and cuts of 25 to 45 yield one, since a partly read entry
  // is not reported. A cut at 46 is left out because the index would be complete there, even with
  // no data behind it.
  for (size_t cut = 0; cut < index_end; ++cut) {
    ScanEnd end;
    auto entries = ScanAll(bytes.substr(0, cut), 0, &end);
    EXPECT_EQ(end, ScanEnd::Broken) << cut;
    EXPECT_EQ(entries.size(), cut >= first_entry_end ? 1u : 0u) << cut;
  }
}

TEST(MvaIndexFormat, NamesAreBounded) {
  // The limit of 255 does not count the closing zero byte.
  for (size_t length : {255u, 256u}) {
    std::string bytes = B({0, 1, 0, 0, 0, 0}) + Z(std::string(length, 'n').c_str()) + std::string(13, '\0');
    ScanEnd end;
    ScanAll(bytes, 0, &end);
    EXPECT_EQ(end, length == 255 ? ScanEnd::Complete : ScanEnd::Broken) << length;
  }
}

TEST(MvaIndexFormat, WriterLaysOutTheHandMadeBytes) {
  // The writer takes bytes that are already packed, so the LZSS entry is given its encoded form
  // along with the unpacked size.
  std::vector<MvaWriteEntry> entries = {{"a.txt", kMvaStored, "abc", 3}, {"b\\c.bmp", kMvaLzss, kLzssAbcde, 5}};
  std::string out, error;
  ASSERT_TRUE(BuildMvaArchive(entries, 0, out, error)) << error;
  EXPECT_EQ(out, HandMadeMva());
  ASSERT_TRUE(BuildMvaArchive(entries, 3, out, error));
  // The prefix goes in front as zero bytes and the header stays the same: its data offset does not
  // count the prefix.
  EXPECT_EQ(out, std::string(3, '\0') + HandMadeMva());
  EXPECT_FALSE(BuildMvaArchive({{std::string(256, 'x'), 0, "", 0}}, 0, out, error));
  EXPECT_FALSE(BuildMvaArchive({{"", 0, "", 0}}, 0, out, error));
}

TEST(MvaEntryRead, RangesAndSizesAreCheckedAgainstTheFile) {
  std::string bytes = HandMadeMva();  // 46 + 3 + stored LZSS bytes
  MemoryByteSource source(bytes);
  uint32_t lz = static_cast<uint32_t>(kLzssAbcde.size());
  struct Case {
    const char* what;
    uint8_t compression;
    uint64_t position;
    // For a stored entry the unpacked size decides how much is read. The file has 49 + lz bytes,
    // so reading 3 + lz + 1 from position 46 goes exactly one byte too far.
    uint32_t stored, unpacked;
    bool ok;
  } cases[] = {
      {"stored entry", kMvaStored, 46, 3, 3, true},
      {"stored entry reads its unpacked size", kMvaStored, 46, 1, 3, true},
      {"stored entry past the end", kMvaStored, 46, 3, 3 + lz + 1, false},
      {"position past the end", kMvaStored, bytes.size() + 1, 0, 0, false},
      {"position beyond 32 bits", kMvaStored, (uint64_t{1} << 32) + 46, 3, 3, false},
      {"lzss entry", kMvaLzss, 49, lz, 5, true},
      {"lzss stored bytes past the end", kMvaLzss, 49, lz + 1, 5, false},
      {"lzss unpacked size its bytes cannot produce", kMvaLzss, 49, lz, 0xFFFFFFF0u, false},
      {"lzss stream overrunning unpacked size + 20", kMvaLzss, 0, 46, 1, false},
      {"spb entry comes back stored", kMvaSpb, 46, 3, 999, true},
      {"unknown compression", 7, 46, 3, 3, false},
  };
  // Some cases guard arithmetic: 2^32 + 46 would look like a valid 46 if cut to 32 bits, and
  // 0xFFFFFFF0 + 20 would wrap round to 4. The overrun case decodes the index itself as a stream;
  // its 368 bits give far more than 1 + 20 bytes, as a literal takes only 9 bits.
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ReadMvaEntryFrom(source, c.compression, c.position, c.stored, c.unpacked, EntryForm::Unpacked, out), c.ok) << c.what;
  }
  std::string out;
  ASSERT_TRUE(ReadMvaEntryFrom(source, kMvaStored, 46, 1, 3, EntryForm::Unpacked, out));
  EXPECT_EQ(out, "abc");
  // The Stored form hands back the packed bytes without decoding them.
  ASSERT_TRUE(ReadMvaEntryFrom(source, kMvaLzss, 49, lz, 5, EntryForm::Stored, out));
  EXPECT_EQ(out, kLzssAbcde);
}

// "A.txt" (3 bytes) and "b\c" (2 bytes); data offset 4 + 11 + 9 + 1 = 25.
std::string HandMadeMv2() {
  // Numbers here are little-endian, names stand in quotes and "e" closes the index. No positions
  // are stored; the reader adds up the sizes, so the second entry starts at 25 + 3 = 28.
  return B({25, 0, 0, 0}) + "\"A.txt\"" + B({3, 0, 0, 0}) + "\"b\\c\"" + B({2, 0, 0, 0}) + "e" + "abc" + "xy";
}

TEST(Mv2IndexFormat, ReadsHandMadeIndex) {
  std::string bytes = HandMadeMv2();
  MemoryByteSource source(bytes);
  std::vector<Mv2RawEntry> entries;
  ASSERT_TRUE(ParseMv2Index(source, entries));
  ASSERT_EQ(entries.size(), 2u);
  // The reader lower-cases names while the writer keeps them as given, which is why the rebuilt
  // archive below still equals the original bytes.
  EXPECT_EQ(entries[0].name, "a.txt");
  EXPECT_EQ(entries[0].position, 25u);
  EXPECT_EQ(entries[0].size, 3u);
  EXPECT_EQ(entries[1].name, "b\\c");
  EXPECT_EQ(entries[1].position, 28u);
  std::string out, error;
  ASSERT_TRUE(BuildMv2Archive({{"A.txt", "abc"}, {"b\\c", "xy"}}, out, error)) << error;
  EXPECT_EQ(out, bytes);
  // A quote inside a name would end it early when read, so the writer refuses it.
  EXPECT_FALSE(BuildMv2Archive({{"a\"b", "x"}}, out, error));
}

TEST(Mv2IndexFormat, BrokenIndices) {
  const std::string cases[] = {
      "",                                            // no data offset
      B({5, 0, 0}),                                  // data offset cut short
      B({5, 0, 0, 0}),                               // no end mark
      B({5, 0, 0, 0}) + "x",                         // neither '"' nor 'e'
      B({5, 0, 0, 0}) + "\"abc",                     // file ends inside the name
      B({5, 0, 0, 0}) + "\"abc\"" + B({1, 0}),       // file ends inside the size
      B({5, 0, 0, 0}) + "\"" + std::string(256, 'n') + "\"" + B({0, 0, 0, 0}) + "e",  // name too long
  };
  for (const std::string& c : cases) {
    MemoryByteSource source(c);
    std::vector<Mv2RawEntry> entries;
    // The cases all differ in length, so the size in the message tells which one failed.
    EXPECT_FALSE(ParseMv2Index(source, entries)) << c.size();
  }
  // The longest name allowed: 255 bytes, not counting the quotes.
  std::string fine = B({5, 0, 0, 0}) + "\"" + std::string(255, 'n') + "\"" + B({0, 0, 0, 0}) + "e";
  MemoryByteSource source(fine);
  std::vector<Mv2RawEntry> entries;
  EXPECT_TRUE(ParseMv2Index(source, entries));
}

TEST(MorvunarcIndexFormat, ReadsHandMadeIndexAndStopsOnTruncation) {
  // One entry "x.wav" of 4 bytes; data offset 6 + 6 + 8 = 20.
  std::string bytes = B({0, 1, 0, 0, 0, 20}) + Z("x.wav") + B({0, 0, 0, 0, 0, 0, 0, 4}) + "RIFF";
  std::vector<MorvunarcEntry> seen;
  MemoryByteSource source(bytes);
  ASSERT_EQ(ScanMorvunarcIndex(source, [&](const MorvunarcEntry& e) {
              seen.push_back(e);
              return true;
            }),
            ScanEnd::Complete);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "x.wav");
  EXPECT_EQ(seen[0].position, 20u);
  EXPECT_EQ(seen[0].size, 4u);
  std::string out, error;
  ASSERT_TRUE(BuildMorvunarcArchive({{"x.wav", "RIFF"}}, out, error));
  EXPECT_EQ(out, bytes);
  // The index takes up the first 20 bytes, so each of these cuts falls inside it and has to be
  // reported as Broken.
  for (size_t cut = 0; cut < 20; ++cut) {
    MemoryByteSource part(std::string_view(bytes).substr(0, cut));
    EXPECT_EQ(ScanMorvunarcIndex(part, [](const MorvunarcEntry&) { return true; }), ScanEnd::Broken) << cut;
  }
}

}  // namespace
