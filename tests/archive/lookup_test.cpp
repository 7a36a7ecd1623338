// Resource lookup: loose files, MV2 and MVA archives, their order and the index rules.
#include <gtest/gtest.h>

#include "archive/archive_open.h"
#include "archive/archive_test_support.h"
#include "archive/archive_builders.h"
#include "archive/mva_lookup.h"
#include "archive/resource_lookup.h"

namespace {

using ArchiveLookup = InGameFolder;

std::string Read(EngineState& s, const std::string& name, ResourceSource* source = nullptr) {
  std::string bytes;
  ResourceSource from = ReadResource(s, name, bytes);
  if (source) *source = from;
  return from == ResourceSource::None ? "<none>" : bytes;
}

TEST_F(ArchiveLookup, LooseThenMv2ThenMva) {
  // Resource rN.txt is placed in the sources named by the bits of N: 1 loose, 2 00.mv2, 4 arc.mva.
  Files mv2, mva;
  for (int n = 1; n < 8; ++n) {
    std::string name = "r" + std::to_string(n) + ".txt";
    if (n & 1) Write(name, "loose");
    if (n & 2) mv2.push_back({name, "mv2"});
    if (n & 4) mva.push_back({name, "mva"});
  }
  Write("00.mv2", Mv2Of(mv2));
  Write("arc.mva", MvaOf(mva));
  s.archives.mva_on = true;
  OpenArchivesForExecution(s);
  ASSERT_TRUE(s.archives.mv2_on);
  const char* expected[8] = {"", "loose", "mv2", "loose", "mva", "loose", "mv2", "loose"};
  const ResourceSource sources[8] = {ResourceSource::None, ResourceSource::Loose, ResourceSource::Mv2, ResourceSource::Loose,
                                     ResourceSource::Mva,  ResourceSource::Loose, ResourceSource::Mv2, ResourceSource::Loose};
  for (int n = 1; n < 8; ++n) {
    ResourceSource from;
    EXPECT_EQ(Read(s, "r" + std::to_string(n) + ".txt", &from), expected[n]) << n;
    EXPECT_EQ(from, sources[n]) << n;
    EXPECT_TRUE(ResourceExists(s, "r" + std::to_string(n) + ".txt"));
  }
  EXPECT_FALSE(ResourceExists(s, "r0.txt"));
  // With MVA off its entries are not found; MV2 follows the presence of 00.mv2.
  s.archives.mva_on = false;
  EXPECT_EQ(Read(s, "r4.txt"), "<none>");
  EXPECT_EQ(Read(s, "r6.txt"), "mv2");
}

TEST_F(ArchiveLookup, ArchiveOrderWithinEachKind) {
  Write("arc.mva", MvaOf({{"same.txt", "arc0"}, {"bg\\room.bmp", "room"}}));
  Write("arc1.mva", MvaOf({{"same.txt", "arc1"}, {"only1.txt", "one"}}));
  Write("arc3.mva", MvaOf({{"gap.txt", "arc3"}}));  // behind the missing arc2.mva
  Write("00.mv2", Mv2Of({{"twice.txt", "00"}}));
  Write("01.mv2", Mv2Of({{"twice.txt", "01"}}));
  s.archives.mva_on = true;
  for (bool indexed : {false, true}) {
    if (indexed) OpenArchivesForExecution(s);
    EXPECT_EQ(s.archives.mva_index.built, indexed);
    EXPECT_EQ(Read(s, "same.txt"), "arc0") << indexed;
    EXPECT_EQ(Read(s, "only1.txt"), "one") << indexed;
    EXPECT_EQ(Read(s, "BG/Room.BMP"), "room") << indexed;
    EXPECT_EQ(Read(s, "gap.txt"), "<none>") << indexed;
  }
  EXPECT_EQ(Read(s, "TWICE.txt"), "01");  // the later MV2 archive replaces the earlier entry
}

TEST_F(ArchiveLookup, PrefixBytesMoveEveryPosition) {
  // Data offset 6 + 17 + 15 = 38, so "x" at offset 962 has data offset + offset = 1000.
  struct Case {
    bool a, b;
    uint64_t file_position;
  } cases[] = {{false, false, 1000}, {true, false, 1001}, {false, true, 1002}, {true, true, 1003}};
  for (const Case& c : cases) {
    int32_t prefix = (c.a ? 1 : 0) + (c.b ? 2 : 0);
    Write("arc.mva", MvaOf({{"pad", std::string(962, '.')}, {"x", "payload"}}, prefix));
    s.archives = ArchiveState{};
    s.archives.mva_on = true;
    s.archives.prefix_a = c.a;
    s.archives.prefix_b = c.b;
    auto found = FindInMva(s, "x");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 1000u);
    ResourceLocation where;
    std::string bytes;
    ASSERT_EQ(ReadResource(s, "x", bytes, &where), ResourceSource::Mva);
    EXPECT_EQ(where.position, c.file_position);
    EXPECT_EQ(bytes, "payload");
  }
}

TEST_F(ArchiveLookup, IndexedNamesAreLowerCasedButScannedNamesCompareAsStored) {
  Write("arc.mva", MvaOf({{"UPPER.TXT", "u"}, {"sub/slash.txt", "s"}}));
  s.archives.mva_on = true;
  EXPECT_EQ(Read(s, "upper.txt"), "<none>");  // scanning before the index exists
  OpenArchivesForExecution(s);
  EXPECT_EQ(Read(s, "Upper.Txt"), "u");
  // Lookups turn "/" into "\" but stored names are only lower-cased, so a stored "/" never
  // matches, with or without the index.
  EXPECT_EQ(Read(s, "sub/slash.txt"), "<none>");
  EXPECT_EQ(Read(s, "sub\\slash.txt"), "<none>");
}

TEST_F(ArchiveLookup, FoldersAndTheAdditionalFolder) {
  Write("data/arc.mva", MvaOf({{"main.txt", "main"}}));
  Write("extra/arc.mva", MvaOf({{"extra.txt", "extra"}}));
  Write("extra/arc1.mva", MvaOf({{"extra1.txt", "extra1"}}));
  s.archives.mva_on = true;
  s.archives.mva_dir = "data";
  s.archives.add_mva_dir = "extra";
  EXPECT_EQ(MvaArchiveName(s.archives, 0), "data\\arc.mva");
  EXPECT_EQ(MvaArchiveName(s.archives, 2), "data\\arc2.mva");
  EXPECT_EQ(MvaArchiveName(s.archives, 10), "extra\\arc.mva");
  for (bool indexed : {false, true}) {
    if (indexed) OpenArchivesForExecution(s);
    EXPECT_EQ(Read(s, "main.txt"), "main");
    // The index stops at the missing data\arc1.mva; the additional folder is scanned.
    EXPECT_EQ(Read(s, "extra.txt"), "extra");
    EXPECT_EQ(Read(s, "extra1.txt"), "extra1");
  }
}

TEST_F(ArchiveLookup, BrokenMvaIndexStopsSilently) {
  Write("arc.mva", MvaOf({{"kept.txt", "k"}, {"lost.txt", "l"}}).substr(0, 6 + 9 + 13 + 3));
  Write("arc1.mva", MvaOf({{"later.txt", "x"}}));
  s.archives.mva_on = true;
  OpenArchivesForExecution(s);
  EXPECT_TRUE(ResourceExists(s, "kept.txt"));
  EXPECT_FALSE(ResourceExists(s, "lost.txt"));
  EXPECT_FALSE(ResourceExists(s, "later.txt"));  // later archives are not indexed
  // A truncated count field skips the archive without a message.
  Write("arc.mva", std::string(1, '\0'));
  EngineState fresh;
  fresh.archives.mva_on = true;
  EXPECT_EQ(h.Catch([&](EngineState&) { OpenArchivesForExecution(fresh); }), "");
  EXPECT_FALSE(ResourceExists(fresh, "later.txt"));
}

TEST_F(ArchiveLookup, BrokenArchivesAreFatal) {
  Write("00.mv2", Mv2Of({{"a", "x"}}));
  Write("01.mv2", std::string("\5\0\0\0\"abc", 8));
  EXPECT_EQ(h.Catch(OpenArchivesForExecution), "エラー: アーカイブ\"01.mv2\"が壊れています！");

  // An entry whose bytes lie past the end of the archive file.
  std::string mva = MvaOf({{"big.txt", std::string(100, 'b')}});
  Write("arc.mva", mva.substr(0, mva.size() - 1));
  EngineState& t = h.s;
  t.archives = ArchiveState{};
  t.archives.mva_on = true;
  EXPECT_TRUE(ResourceExists(t, "big.txt"));
  std::string bytes;
  EXPECT_EQ(h.Catch([&](EngineState& e) { ReadResource(e, "big.txt", bytes); }), "ロードエラー: アーカイブ\"arc.mva\"が壊れています！");
}

TEST_F(ArchiveLookup, LzssEntriesAreDecoded) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i % 10) + "\n";
  Write("arc.mva", MvaOf({{"t.txt", text}}, 0, true));
  s.archives.mva_on = true;
  EXPECT_EQ(Read(s, "t.txt"), text);
}

TEST_F(ArchiveLookup, NamesLongerThan255BytesAreNotFound) {
  Write("arc.mva", MvaOf({{std::string(255, 'n'), "ok"}}));
  s.archives.mva_on = true;
  OpenArchivesForExecution(s);
  EXPECT_EQ(Read(s, std::string(255, 'n')), "ok");
  EXPECT_EQ(Read(s, std::string(256, 'n')), "<none>");
}

}  // namespace
