#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_folder.h"
#include "support/engine_harness.h"

namespace {

// A stored-entries MVA archive: big-endian count and data offset, then the entries, then data.
std::string MvaArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  std::string index, data;
  for (const auto& [name, bytes] : entries) {
    index += name;
    index += '\0';
    index += '\0';  // stored
    be32(index, static_cast<uint32_t>(data.size()));
    be32(index, static_cast<uint32_t>(bytes.size()));
    be32(index, static_cast<uint32_t>(bytes.size()));
    data += bytes;
  }
  std::string out;
  out += static_cast<char>(entries.size() >> 8);
  out += static_cast<char>(entries.size() & 0xFF);
  be32(out, static_cast<uint32_t>(6 + index.size()));
  return out + index + data;
}

size_t TemporaryFiles() {
  size_t n = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(PrivateTempDir(), ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

// fileexist, readfile and csvopen find resources that exist only inside an archive; the
// temporary copies they read are gone afterwards.
TEST(ArchivedResources, FileAndCsvCommandsReadFromArchives) {
  TempFolder folder;
  folder.Write("arc.mva", MvaArchive({{"data\\note.txt", "line1\r\nline2"}, {"data\\table.csv", "7,eight\r\n9"}}));
  folder.Write("0.txt", SjisOf(GameScript("mva\n",
                                          "fileexist %1, \"DATA/NOTE.TXT\"\n"
                                          "fileexist %2, \"data\\none.txt\"\n"
                                          "readfile $1, \"data\\note.txt\"\n"
                                          "csvopen \"data\\table.csv\", \"r\"\n"
                                          "csvread %3, $3, %4\n"
                                          "csveof %5\n"
                                          "csvclose\n"
                                          "end\n")));
  size_t before = TemporaryFiles();
  GameRun run = RunGameFolder(folder.path);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[1], 1);
  EXPECT_EQ(run.state->vars.num[2], 0);
  EXPECT_EQ(run.state->vars.str[1], "line1\r\nline2");
  EXPECT_EQ(run.state->vars.num[3], 7);
  EXPECT_EQ(run.state->vars.str[3], "eight");
  EXPECT_EQ(run.state->vars.num[4], 9);
  EXPECT_EQ(run.state->vars.num[5], 1);
  EXPECT_EQ(TemporaryFiles(), before);
}

// Without csvclose the copy goes when the program ends; an archived file that is too large for
// readfile leaves no copy behind either.
TEST(ArchivedResources, TemporaryCopiesGoAtTheEndAndOnErrors) {
  TempFolder folder;
  folder.Write("arc.mva", MvaArchive({{"t.csv", "1"}, {"big.dat", std::string(8192, 'b')}}));
  folder.Write("0.txt", SjisOf(GameScript("mva\n", "csvopen \"t.csv\", \"r\"\nreadfile $1, \"big.dat\"\nend\n")));
  size_t before = TemporaryFiles();
  GameRun run = RunGameFolder(folder.path);
  EXPECT_EQ(run.error, "エラー: 読み込もうとしているファイルが大きすぎます。");
  EXPECT_EQ(TemporaryFiles(), before);
}

}  // namespace
