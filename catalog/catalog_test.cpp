// The catalogue's contract, run against each store the build has (the SQLite
// file here, a PostgreSQL server in postgres_catalog_test.cpp); then what the
// SQLite store refuses.

#include <sqlite3.h>

#include <limits>
#include <map>
#include <random>

#include "catalog/catalog_contract_test.h"
#include "catalog/catalog_schema.h"
#include "catalog/disk_identity.h"
#include "catalog/sqlite_catalog.h"
#include "tests/support/file_records.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/time_span_printer.h"
#include "times/iso_time.h"

namespace catalog {

namespace {

using testsupport::ScratchDir;

constexpr DiskStream kPermanent = DiskStream::kPermanent;

CataloguedDisk disk(const std::string& label, std::vector<CataloguedFile> files) {
  CataloguedDisk disk;
  disk.entry.label = label;
  disk.entry.source = "/media/" + label;
  disk.entry.files = static_cast<int64_t>(files.size());
  disk.entry.added = 1700000000;
  disk.listing = "listing of " + label;
  disk.files = std::move(files);
  return disk;
}

CataloguedFile file(const std::string& path, int64_t start, int64_t end,
                    const std::string& station = "VELK") {
  CataloguedFile file{testsupport::usableFile(path, start, end), 1000, 1, {}, {}};
  file.record.station = station;
  return file;
}

// What sourcesOf gives: "station stream rate updated" and its spans.
std::vector<std::string> sourcesIn(Catalog& catalog, const std::string& station,
                                   times::TimeSpan window, DiskStream stream = kPermanent) {
  std::vector<std::string> lines;
  for (const KeptSource& source : must(catalog.sourcesOf(station, window, stream))) {
    std::string line = source.station + " " + std::to_string(source.stream) + " " +
                       std::to_string(source.sampleRate) + " " + std::to_string(source.updated);
    for (const times::TimeSpan& span : source.spans)
      line += " " + std::to_string(span.start) + "-" + std::to_string(span.end);
    lines.push_back(line);
  }
  return lines;
}

constexpr times::TimeSpan kAllTime{std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int64_t>::max()};

std::vector<std::string> pathsOf(const std::vector<CataloguedDisk>& disks) {
  std::vector<std::string> paths;
  for (const CataloguedDisk& found : disks)
    for (const CataloguedFile& f : found.files)
      paths.push_back(found.entry.label + ":" + f.record.path);
  return paths;
}

// An SQLite file in a scratch folder.
class SqliteStore : public StoreUnderTest {
 public:
  std::string name() override { return path_; }
  void execute(const std::string& sql) override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  std::string schemaSteps(int version) override {
    std::string sql;
    for (int step = 0; step < version; ++step) sql += kSchemaSteps[step];
    return sql;
  }
  std::string markedAs(int version) override {
    return "PRAGMA user_version = " + std::to_string(version) + ";";
  }

 private:
  ScratchDir dir_;
  const std::string path_ = dir_.file("archive.db");
};

INSTANTIATE_TEST_SUITE_P(Sqlite, CatalogTest,
                         ::testing::Values(StoreKind{"SQLite", [] {
                                                       return std::unique_ptr<StoreUnderTest>(
                                                           new SqliteStore);
                                                     }}));

TEST_P(CatalogTest, KeepsDisksAndFilesAcrossOpeningsAndReplacesADiskWhole) {
  CataloguedFile odd = file("a/2", 60, 120, "VE'L;K\n");
  odd.findings = {"latitude", "clock-unsynchronised"};
  odd.record.clockWarnings = {"Possible time unsyncronysation int: 2 ext: 1"};
  odd.record.latitude = std::string("4\0009N", 4);
  {
    const auto catalog = open(true);
    mustDo(catalog->putDisk(disk("a", {file("a/1", 0, 60), odd})));
    mustDo(catalog->putDisk(disk("b", {file("b/1", 500, 560)})));
  }
  EXPECT_EQ(must(must(openCatalog(name, CatalogAccess::kRead))->disks()).size(),
            2u);  // a reader's session
  const auto catalog = open(false);
  const std::vector<DiskEntry> disks = must(catalog->disks());
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(disks[0].label, "a");
  EXPECT_EQ(disks[0].source, "/media/a");
  EXPECT_EQ(disks[0].files, 2);

  const std::vector<CataloguedDisk> all = must(catalog->filesOf("", std::nullopt, kPermanent));
  EXPECT_EQ(pathsOf(all), (std::vector<std::string>{"a:a/1", "a:a/2", "b:b/1"}));
  const CataloguedFile& back = all[0].files[1];
  EXPECT_EQ(back.record.station, "VE'L;K\n");  // data, never SQL
  EXPECT_EQ(back.record.latitude, std::string("4\0009N", 4));
  EXPECT_EQ(back.findings, odd.findings);
  EXPECT_EQ(back.record.clockWarnings, odd.record.clockWarnings);
  EXPECT_EQ(back.size, 1000);
  EXPECT_EQ(back.stream, 1);

  mustDo(catalog->putDisk(disk("a", {file("a/9", 0, 30)})));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("", std::nullopt, kPermanent))),
            (std::vector<std::string>{"a:a/9", "b:b/1"}));
  EXPECT_TRUE(must(catalog->removeDisk("a", kPermanent)));
  EXPECT_FALSE(must(catalog->removeDisk("a", kPermanent)));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("", std::nullopt, kPermanent))),
            (std::vector<std::string>{"b:b/1"}));
}

TEST_P(CatalogTest, AWindowFindsTheUsableFilesOfItsStationThatMeetIt) {
  const auto catalog = open(true);
  CataloguedFile unusable = file("a/0", 0, 0);
  unusable.record.usable = false;
  // A long file starts well before the window and reaches into it.
  mustDo(
      catalog->putDisk(disk("a", {unusable, file("a/long", 0, 10000), file("a/1", 20000, 20060)})));
  mustDo(catalog->putDisk(disk("b", {file("b/1", 9990, 10010), file("b/2", 10100, 10200),
                                     file("b/other", 10000, 10100, "OTHER")})));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("VELK", times::TimeSpan{9999, 10100}, kPermanent))),
            (std::vector<std::string>{"a:a/long", "b:b/1"}));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("", times::TimeSpan{10000, 10101}, kPermanent))),
            (std::vector<std::string>{"b:b/1", "b:b/2", "b:b/other"}));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("VELK", std::nullopt, kPermanent))).size(), 5u);
  // The time alone: each station's spans that meet the window, whole.
  EXPECT_EQ(sourcesIn(*catalog, "", times::TimeSpan{9999, 10100}),
            (std::vector<std::string>{"OTHER 1 10 1700000000 10000-10100",
                                      "VELK 1 10 1700000000 0-10010"}));
  EXPECT_EQ(sourcesIn(*catalog, "VELK", kAllTime),
            (std::vector<std::string>{"VELK 1 10 1700000000 0-10010 10100-10200 20000-20060"}));
  CataloguedFile ghost = file("c/0", 0, 0, "GHOST");  // a station on no usable file
  ghost.record.usable = false;
  mustDo(catalog->putDisk(disk("c", {ghost})));
  EXPECT_EQ(must(catalog->stations()), (std::vector<std::string>{"OTHER", "VELK"}));
}

TEST_P(CatalogTest, KeepsEachDisksFixityAndTheTimeItsUnreadableBytesCost) {
  CataloguedDisk damaged = disk("a", {file("a/1", 0, 60), file("a/2", 60, 120)});
  damaged.files[1].lost = {{70, 80}, {-10, 5}};
  damaged.manifest = std::string(64, 'f');
  damaged.held = {{"1", 7256, std::string(64, 'a'), {}},
                  {"2", 7256, "", {{4096, 2048}, {8192, 7}}},
                  {"NOTES \xff;'", -1, "", {}}};
  mustDo(open(true)->putDisk(damaged));
  mustDo(open(true)->putDisk(disk("quick", {file("q/1", 0, 60)})));  // no fixity taken

  const std::unique_ptr<Catalog> catalog = open(false);
  const std::optional<CataloguedDisk> fixity = must(catalog->fixityOf("a", kPermanent));
  ASSERT_TRUE(fixity);
  EXPECT_EQ(fixity->entry.label, "a");
  EXPECT_EQ(fixity->manifest, damaged.manifest);
  EXPECT_EQ(fixity->held, damaged.held);
  ASSERT_EQ(fixity->files.size(), 2u);  // its data files too
  EXPECT_EQ(fixity->files[1].record.path, "a/2");
  EXPECT_EQ(fixity->files[1].lost, damaged.files[1].lost);
  EXPECT_EQ(must(catalog->fixityOf("quick", kPermanent))->manifest, "");
  EXPECT_TRUE(must(catalog->fixityOf("quick", kPermanent))->held.empty());
  EXPECT_FALSE(must(catalog->fixityOf("none", kPermanent)));
  const std::vector<CataloguedDisk> found =
      must(catalog->filesOf("VELK", std::nullopt, kPermanent));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(found[0].files[0].lost.empty());
  EXPECT_EQ(found[0].files[1].lost, damaged.files[1].lost);
  EXPECT_TRUE(must(catalog->removeDisk("a", kPermanent)));
  EXPECT_FALSE(must(catalog->fixityOf("a", kPermanent)));
}

// An audit as one line a finding: what a test compares.
std::vector<std::string> linesOf(const AuditRecord& audit) {
  std::vector<std::string> lines = {std::to_string(audit.checked) + " " + audit.source + " " +
                                    std::to_string(audit.matched)};
  for (const fixity::AuditEntry& entry : audit.findings) {
    std::string line = std::string(fixity::auditStatusName(entry.status)) + " " + entry.path +
                       " <" + entry.from + "> " + (entry.opened ? "opened" : "closed") +
                       (entry.directory ? " directory" : "");
    for (const base::ByteRange& range : entry.unreadable)
      line += " " + std::to_string(range.offset) + "+" + std::to_string(range.size);
    lines.push_back(line);
  }
  for (const LostTime& lost : audit.lost) {
    lines.push_back("lost " + lost.station + " " + lost.path + " " +
                    std::to_string(lost.span.start) + "-" + std::to_string(lost.span.end));
  }
  return lines;
}

// Each disk's "label proven state", as disks() gives them.
std::vector<std::string> proofsIn(Catalog& catalog) {
  std::vector<std::string> lines;
  for (const DiskEntry& entry : must(catalog.disks())) {
    lines.push_back(entry.label + " " + times::isoTimeOrNone(entry.proven) + " " +
                    diskStateName(entry.state));
  }
  return lines;
}

TEST_P(CatalogTest, ChecksAreRememberedAndTellWhenEachDiskWasLastProven) {
  const auto added = [](const std::string& label, bool fixity, bool readWhole) {
    CataloguedDisk made = disk(label, {file(label + "/1", 0, 60)});
    made.entry.added = 1000;
    if (fixity) {
      made.manifest = std::string(64, 'f');
      made.held = {{"1", 7256, std::string(64, 'a'), {}},
                   {"2", 10, readWhole ? std::string(64, 'b') : "", {}}};
    }
    return made;
  };
  std::unique_ptr<Catalog> catalog = open(true);
  mustDo(catalog->putDisk(added("whole", true, true)));
  mustDo(catalog->putDisk(added("cut", true, false)));
  mustDo(catalog->putDisk(added("plain", false, false)));
  EXPECT_EQ(proofsIn(*catalog), (std::vector<std::string>{"cut none damaged", "plain none unproven",
                                                          "whole 1970-01-01T00:16:40 intact"}));
  EXPECT_FALSE(must(catalog->latestAuditOf("whole", kPermanent)));

  const AuditRecord clean{2000, "/media/whole", 2, {}, {}};
  AuditRecord damaged{3000, "whole.iso", 1, {}, {}};
  damaged.findings = {{fixity::AuditStatus::kChanged, "1", "", {}, true, false},
                      {fixity::AuditStatus::kUnreadable,
                       "NOTES \xff;'",
                       "",
                       {{4096, 2048}, {8192, 7}},
                       true,
                       false},
                      {fixity::AuditStatus::kUnreadable, "2", "", {}, false, false},
                      {fixity::AuditStatus::kUnreadable, "sub/", "", {}, true, true},
                      {fixity::AuditStatus::kMoved, "3", "old/3", {}, true, false},
                      {fixity::AuditStatus::kMissing, "4", "", {}, true, false},
                      {fixity::AuditStatus::kNew, "5", "", {}, true, false}};
  damaged.lost = {{"VELK", "whole/1", {20, 40}}, {"ABC", "whole/2", {-5, 0}}};
  EXPECT_TRUE(must(catalog->recordAudit("whole", kPermanent, clean)));
  catalog = open(false);
  EXPECT_EQ(linesOf(*must(catalog->latestAuditOf("whole", kPermanent))), linesOf(clean));
  // The latest counts, even of one second; the last clean one proves.
  EXPECT_TRUE(must(catalog->recordAudit("whole", kPermanent, damaged)));
  EXPECT_EQ(linesOf(*must(catalog->latestAuditOf("whole", kPermanent))), linesOf(damaged));
  // A disk without fixity, checked against its copy's, is proven by its check.
  EXPECT_TRUE(must(catalog->recordAudit("plain", kPermanent, AuditRecord{2500, "p", 1, {}, {}})));
  EXPECT_TRUE(must(catalog->recordAudit("cut", kPermanent, AuditRecord{2600, "c", 2, {}, {}})));
  const fixity::AuditEntry missing{fixity::AuditStatus::kMissing, "1", "", {}, true, false};
  EXPECT_TRUE(
      must(catalog->recordAudit("cut", kPermanent, AuditRecord{2600, "c", 1, {missing}, {}})));
  EXPECT_EQ(proofsIn(*catalog), (std::vector<std::string>{"cut 1970-01-01T00:43:20 damaged",
                                                          "plain 1970-01-01T00:41:40 intact",
                                                          "whole 1970-01-01T00:33:20 damaged"}));
  EXPECT_FALSE(must(catalog->recordAudit("none", kPermanent, clean)));
  EXPECT_FALSE(must(catalog->recordAudit("whole", DiskStream::kTrigger, clean)));

  // A disk replaced or removed takes its audits with it.
  mustDo(catalog->putDisk(added("whole", true, true)));
  EXPECT_FALSE(must(catalog->latestAuditOf("whole", kPermanent)));
  EXPECT_TRUE(must(catalog->removeDisk("cut", kPermanent)));
  mustDo(catalog->putDisk(added("cut", false, false)));
  EXPECT_EQ(proofsIn(*catalog),
            (std::vector<std::string>{"cut none unproven", "plain 1970-01-01T00:41:40 intact",
                                      "whole 1970-01-01T00:16:40 intact"}));
}

TEST_P(CatalogTest, ADiskOfManyFilesComesBackWholeInItsOrder) {
  for (const int count : {31, 32, 33, 100}) {  // rows go in by groups
    std::vector<CataloguedFile> files;
    std::vector<fixity::FileFixity> held;
    for (int i = 0; i < count; ++i) {
      const std::string base = std::to_string(1000 - i);  // not in name order
      files.push_back(file("m/" + base, i * 60, i * 60 + 60));
      files.back().findings.assign(static_cast<std::size_t>(i % 3), "kind" + base);
      files.back().lost = {{i * 60, i * 60 + i % 2}};
      held.push_back({base, i, std::string(64, 'a'), {{i, 1}}});
    }
    CataloguedDisk many = disk("many", files);
    many.held = held;
    mustDo(open(true)->putDisk(many));

    const std::unique_ptr<Catalog> catalog = open(false);
    const std::vector<CataloguedDisk> found =
        must(catalog->filesOf("VELK", std::nullopt, kPermanent));
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].files.size(), files.size()) << count;
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(found[0].files[i].record.path, files[i].record.path);
      EXPECT_EQ(found[0].files[i].record.start, files[i].record.start);
      EXPECT_EQ(found[0].files[i].findings, files[i].findings);
      EXPECT_EQ(found[0].files[i].lost, files[i].lost);
    }
    EXPECT_EQ(must(catalog->fixityOf("many", kPermanent))->held, held);
    ASSERT_EQ(must(catalog->fixityOf("many", kPermanent))->files.size(), files.size());
    EXPECT_EQ(must(catalog->fixityOf("many", kPermanent))->files.back().record.path,
              files.back().record.path);
  }
}

CataloguedDisk withContent(CataloguedDisk disk, const std::string& content, int64_t added) {
  disk.entry.content = content;
  disk.entry.added = added;
  return disk;
}

std::vector<std::string> labelsOf(const std::vector<DiskEntry>& disks) {
  std::vector<std::string> labels;
  for (const DiskEntry& entry : disks)
    labels.push_back(entry.label + (entry.copyOf ? " copies " + *entry.copyOf : ""));
  return labels;
}

TEST_P(CatalogTest, EveryDiskOfAStreamComesWithItsFilesProofAndLatestCheck) {
  std::unique_ptr<Catalog> catalog = open(true);
  CataloguedDisk first = withContent(disk("a", {file("a/1", 0, 60)}), "same", 1000);
  first.manifest = std::string(64, 'f');
  first.held = {{"1", 10, std::string(64, 'a'), {}}};
  mustDo(catalog->putDisk(first));
  mustDo(catalog->putDisk(withContent(disk("b", {file("b/1", 0, 60)}), "same", 2000)));
  mustDo(catalog->putDisk(withContent(disk("c", {file("c/1", 30, 90)}), "other", 3000)));
  CataloguedDisk trigger = disk("a", {file("a/t", 5, 6)});
  trigger.entry.stream = DiskStream::kTrigger;
  mustDo(catalog->putDisk(trigger));
  const fixity::AuditEntry changed{fixity::AuditStatus::kChanged, "1", "", {}, true, false};
  EXPECT_TRUE(
      must(catalog->recordAudit("b", kPermanent, AuditRecord{4000, "b", 0, {changed}, {}})));

  const std::vector<ProvenDisk> disks = must(provenDisksOf(*catalog, kPermanent));
  std::vector<std::string> lines;
  for (const ProvenDisk& found : disks) {
    const DiskEntry& entry = found.disk.entry;
    lines.push_back(entry.label + " " + diskStateName(entry.state) + " " +
                    times::isoTimeOrNone(entry.proven) + " " + entry.copyOf.value_or("-") + " " +
                    found.disk.files.front().record.path + " " +
                    (found.latest ? linesOf(*found.latest).back() : std::string("unchecked")));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a intact 1970-01-01T00:16:40 - a/1 unchecked",
                                             "b damaged none a b/1 changed 1 <> opened",
                                             "c unproven none - c/1 unchecked"}));
  EXPECT_EQ(must(provenDisksOf(*catalog, DiskStream::kTrigger)).size(), 1u);
}

TEST_P(CatalogTest, CopiesAreKnownByTheirContentAndTheirTimeCountsOnce) {
  const auto catalog = open(true);
  // The first added is the disk the other copies, whatever their labels.
  mustDo(catalog->putDisk(withContent(disk("b", {file("b/1", 0, 60)}), "same", 1700000000)));
  mustDo(catalog->putDisk(withContent(disk("a", {file("a/1", 0, 60)}), "same", 1700000100)));
  mustDo(catalog->putDisk(withContent(disk("c", {file("c/1", 100, 160)}), "other", 1700000000)));
  mustDo(catalog->putDisk(disk("e", {})));  // holding no data file, no disk is a copy
  mustDo(catalog->putDisk(disk("d", {})));
  EXPECT_EQ(labelsOf(must(catalog->disks())),
            (std::vector<std::string>{"b", "a copies b", "c", "d", "e"}));
  std::vector<DiskEntry> found;
  for (const CataloguedDisk& each :
       must(catalog->filesOf("VELK", times::TimeSpan{0, 30}, kPermanent)))
    found.push_back(each.entry);
  EXPECT_EQ(labelsOf(found), (std::vector<std::string>{"a copies b", "b"}));
  // The copy counts neither for when the station was updated nor twice.
  EXPECT_EQ(sourcesIn(*catalog, "", kAllTime),
            (std::vector<std::string>{"VELK 1 10 1700000000 0-60 100-160"}));
  EXPECT_EQ(labelsOf(must(catalog->disksHolding("same", kPermanent))),
            (std::vector<std::string>{"b", "a copies b"}));
  EXPECT_TRUE(must(catalog->disksHolding("", kPermanent)).empty());
  EXPECT_TRUE(must(catalog->disksHolding("same", DiskStream::kTrigger)).empty());

  ASSERT_TRUE(must(catalog->removeDisk("b", kPermanent)));
  EXPECT_EQ(labelsOf(must(catalog->disks())), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_EQ(sourcesIn(*catalog, "VELK", times::TimeSpan{0, 30}),
            (std::vector<std::string>{"VELK 1 10 1700000100 0-60"}));
}

TEST_P(CatalogTest, ADisksTwoStreamsAreTwoRecordsUnderOneLabel) {
  const auto catalog = open(true);
  CataloguedDisk trigger = disk("a", {file("a/T1", 30, 90)});
  trigger.entry.stream = DiskStream::kTrigger;
  trigger.entry.labelSource = LabelSource::kVolume;
  mustDo(catalog->putDisk(disk("a", {file("a/P1", 0, 60)})));
  mustDo(catalog->putDisk(trigger));
  mustDo(catalog->putDisk(disk("a", {file("a/P2", 0, 60)})));  // the permanent stream again
  const std::vector<DiskEntry> disks = must(catalog->disks());
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(disks[1].stream, DiskStream::kTrigger);
  EXPECT_EQ(disks[1].labelSource, LabelSource::kVolume);
  EXPECT_EQ(pathsOf(must(catalog->filesOf("", std::nullopt, DiskStream::kTrigger))),
            (std::vector<std::string>{"a:a/T1"}));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("", std::nullopt, kPermanent))),
            (std::vector<std::string>{"a:a/P2"}));
  EXPECT_EQ(sourcesIn(*catalog, "", kAllTime, DiskStream::kTrigger),
            (std::vector<std::string>{"VELK 1 10 1700000000 30-90"}));
  EXPECT_EQ(must(catalog->fixityOf("a", DiskStream::kTrigger))->files.front().record.path, "a/T1");

  EXPECT_TRUE(must(catalog->removeDisk("a", DiskStream::kTrigger)));
  EXPECT_FALSE(must(catalog->removeDisk("a", DiskStream::kTrigger)));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("", std::nullopt, kPermanent))),
            (std::vector<std::string>{"a:a/P2"}));
}

// The spans of each station's stream on the disks of stream, made afresh:
// the union of the usable files' records, copies and all.
std::map<std::string, std::vector<times::TimeSpan>> unionsOf(
    const std::map<std::pair<std::string, DiskStream>, CataloguedDisk>& shelf, DiskStream stream) {
  std::map<std::string, std::vector<times::TimeSpan>> spans;
  for (const auto& [key, held] : shelf) {
    if (key.second != stream) continue;
    for (const CataloguedFile& f : held.files) {
      if (f.record.usable)
        spans[f.record.station + " " + std::to_string(f.stream)].push_back(
            {f.record.start, f.record.end});
    }
  }
  std::map<std::string, std::vector<times::TimeSpan>> unions;
  for (auto& [source, list] : spans) {
    std::vector<times::TimeSpan> joined = times::unionOf(std::move(list));
    if (!joined.empty()) unions[source] = std::move(joined);  // no time in files of no length
  }
  return unions;
}

// When each station's stream of unions on the disks of stream was updated:
// the latest addition of a disk with a usable file of it, copies left out.
std::map<std::string, int64_t> updatesOf(
    const std::map<std::pair<std::string, DiskStream>, CataloguedDisk>& shelf, DiskStream stream,
    const std::map<std::string, std::vector<times::TimeSpan>>& unions) {
  std::vector<CataloguedDisk> disks;
  for (const auto& [key, held] : shelf)
    if (key.second == stream) disks.push_back(held);
  linkCopies(disks);  // the copy of the same addition is the one of the greater label
  std::map<std::string, int64_t> updated;
  for (const CataloguedDisk& held : disks) {
    for (const CataloguedFile& f : held.files) {
      const std::string source = f.record.station + " " + std::to_string(f.stream);
      if (!held.entry.copyOf && f.record.usable && unions.count(source) == 1)
        updated[source] = std::max(updated[source], held.entry.added);
    }
  }
  return updated;
}

TEST_P(CatalogTest, KeptSpansAreTheUnionOfTheFilesAfterAnyAddsReplacementsAndRemovals) {
  const auto catalog = open(true);
  std::mt19937 random(20261209);
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  std::map<std::pair<std::string, DiskStream>, CataloguedDisk> shelf;  // what it should hold
  for (int step = 0; step < 80; ++step) {
    const std::string label = "d" + std::to_string(pick(8));
    const DiskStream stream = pick(4) == 0 ? DiskStream::kTrigger : kPermanent;
    std::vector<const CataloguedDisk*> ofStream;
    for (const auto& [key, held] : shelf)
      if (key.second == stream) ofStream.push_back(&held);
    std::optional<CataloguedDisk> next;
    if (pick(5) == 0) {
      EXPECT_EQ(must(catalog->removeDisk(label, stream)), shelf.erase({label, stream}) == 1);
    } else if (pick(3) == 0 && !ofStream.empty()) {  // a copy: the same files, another label
      next = *ofStream[static_cast<std::size_t>(pick(static_cast<int>(ofStream.size())))];
      next->entry.label = label;
    } else {  // files that touch, overlap, nest, last no time, or are unusable
      std::vector<CataloguedFile> files;
      for (int i = pick(6); i >= 0; --i) {
        const int64_t start = pick(60) * 10;
        files.push_back(file(label + "/" + std::to_string(i), start, start + pick(5) * 10,
                             pick(2) == 0 ? "A" : "B"));
        files.back().stream = 1 + pick(2);
        files.back().record.usable = pick(6) != 0;
      }
      next = withContent(disk(label, std::move(files)), "content " + std::to_string(step),
                         1700000000 + step);
      next->entry.stream = stream;
    }
    if (next) {
      mustDo(catalog->putDisk(*next));  // replacing what the label held
      shelf[{label, stream}] = *next;
    }

    const int64_t from = pick(70) * 10 - 20;
    const times::TimeSpan window{from, from + pick(30) * 10};
    const auto keyOf = [](const KeptSource& source) {
      return source.station + " " + std::to_string(source.stream);
    };
    for (const DiskStream each : {kPermanent, DiskStream::kTrigger}) {
      std::map<std::string, std::vector<times::TimeSpan>> kept, inWindow, expected, ends;
      std::map<std::string, int64_t> updated, counted, count;
      for (const KeptSource& source : must(catalog->sourcesOf("", kAllTime, each))) {
        kept[keyOf(source)] = source.spans;
        updated[keyOf(source)] = source.updated;
      }
      const std::map<std::string, std::vector<times::TimeSpan>> unions = unionsOf(shelf, each);
      ASSERT_EQ(kept, unions) << "after step " << step;
      ASSERT_EQ(updated, updatesOf(shelf, each, unions)) << "after step " << step;

      // A window: the spans that meet it, whole; or of an extent, the first and
      // last of them and how many.
      for (const KeptSource& source : must(catalog->sourcesOf("", window, each)))
        inWindow[keyOf(source)] = source.spans;
      for (const KeptSource& source :
           must(catalog->sourcesOf("", window, each, SpanDetail::kExtent))) {
        ends[keyOf(source)] = source.spans;
        counted[keyOf(source)] = source.spanCount;
      }
      for (const auto& [source, spans] : kept) {
        for (const times::TimeSpan& span : spans)
          if (span.start < window.end && span.end > window.start) expected[source].push_back(span);
      }
      ASSERT_EQ(inWindow, expected) << "after step " << step;
      for (auto& [source, spans] : expected) {
        count[source] = static_cast<int64_t>(spans.size());
        if (spans.size() > 2) spans.erase(spans.begin() + 1, spans.end() - 1);
      }
      ASSERT_EQ(ends, expected) << "after step " << step;
      ASSERT_EQ(counted, count) << "after step " << step;
    }
  }
}

// A catalogue of version 2, as cdarchive made it: two copies of one disk
// under two labels, read from two places.
constexpr const char* kVersionTwoDisks =
    "INSERT INTO disk (label, source, listing, file_count, bytes, first_time, last_time, added,"
    " longest_file, manifest) VALUES ('one', '/media/one', 'x', 1, 7256, 0, 60, 1700000000, 60,"
    " 'm'), ('two', '/mnt/cd', 'y', 1, 7256, 0, 60, 1700000100, 60, 'm');"
    "INSERT INTO held (disk_id, seq, path, size, sha256, unreadable) VALUES"
    " (1, 0, '20060615/P1.DAT', 7256, 'aa', ''), (2, 0, '20060615/P1.DAT', 7256, '', '0+1');"
    "INSERT INTO file (disk_id, seq, path, size, usable, station, stream, frequency, latitude,"
    " longitude, altitude, start_time, end_time, findings, clock_warnings, lost) VALUES"
    " (1, 0, '/media/one/20060615/P1.DAT', 7256, TRUE, 'VELK', 1, 100, '', '', '', 0, 60, '',"
    " '', ''), (2, 0, '/mnt/cd/20060615/P1.DAT', 7256, TRUE, 'VELK', 1, 100, '', '', '', 0, 60,"
    " '', '', '');";

TEST_P(CatalogTest, ACatalogueOfVersionTwoKeepsItsLabelsAndKnowsItsCopies) {
  store->execute(store->schemaSteps(2) + kVersionTwoDisks + store->markedAs(2));
  const auto catalog = open(false);
  EXPECT_EQ(labelsOf(must(catalog->disks())), (std::vector<std::string>{"one", "two copies one"}));
  EXPECT_EQ(must(catalog->disks()).front().labelSource, LabelSource::kUnknown);
  // Its fixity with every byte read proves a disk; one read in part does not.
  EXPECT_EQ(proofsIn(*catalog),
            (std::vector<std::string>{"one 2023-11-14T22:13:20 intact", "two none damaged"}));
  EXPECT_EQ(sourcesIn(*catalog, "VELK", kAllTime),
            (std::vector<std::string>{"VELK 1 100 1700000000 0-60"}));
  mustDo(catalog->putDisk(disk("three", {file("three/1", 60, 90)})));  // and it takes new disks
  EXPECT_EQ(must(catalog->disks()).size(), 3u);
  EXPECT_EQ(sourcesIn(*catalog, "VELK", kAllTime),
            (std::vector<std::string>{"VELK 1 100 1700000000 0-90"}));
}

class SqliteCatalogTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  const std::string path = dir.file("archive.db");
};

TEST_F(SqliteCatalogTest, WhatIsNotACatalogueIsRefusedAndLeftUntouched) {
  EXPECT_FALSE(openCatalog(path, CatalogAccess::kWrite));  // none there, none made
  EXPECT_FALSE(std::filesystem::exists(path));

  testsupport::writeFile(dir.path() / "notes.txt", "not a database, but longer than a header\n");
  const base::Outcome<std::unique_ptr<Catalog>> notes =
      openCatalog(dir.file("notes.txt"), CatalogAccess::kCreate);
  ASSERT_FALSE(notes);
  EXPECT_NE(notes.problem().find("is not a cdarchive catalogue"), std::string::npos);
  EXPECT_EQ(testsupport::readFile(dir.path() / "notes.txt"),
            "not a database, but longer than a header\n");
}

TEST_F(SqliteCatalogTest, ANewerSchemaOrAnotherDatabaseIsRefusedAndLeftAsItWas) {
  const auto makeDatabase = [](const std::string& at, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  makeDatabase(path, "CREATE TABLE disk (id INTEGER); PRAGMA user_version = 99;");
  makeDatabase(dir.file("other.db"), "CREATE TABLE recipes (name TEXT);");
  const std::string newer = testsupport::readFile(path);
  const std::string other = testsupport::readFile(dir.file("other.db"));
  expectNewerRefused(path);
  EXPECT_FALSE(openCatalog(dir.file("other.db"), CatalogAccess::kCreate));
  EXPECT_EQ(testsupport::readFile(path), newer);
  EXPECT_EQ(testsupport::readFile(dir.file("other.db")), other);
}

TEST_F(SqliteCatalogTest, ACatalogueOfVersionOneIsBroughtUpToDateKeepingItsDisks) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string(kSchemaSteps[0]) +
                          "PRAGMA user_version = 1;"
                          "INSERT INTO disk VALUES (1, 'old', '/media/old', 'x', 1, 7256, 0, 60,"
                          " 1700000000, 60);"
                          "INSERT INTO file VALUES (1, 0, 'old/1', 7256, 1, 'VELK', 1, 100, '',"
                          " '', '', 0, 60, '', '');";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  const std::unique_ptr<Catalog> catalog = must(openCatalog(path, CatalogAccess::kWrite));
  EXPECT_EQ(pathsOf(must(catalog->filesOf("VELK", std::nullopt, kPermanent))),
            (std::vector<std::string>{"old:old/1"}));
  EXPECT_EQ(must(catalog->fixityOf("old", kPermanent))->manifest,
            "");  // taken before fixity was kept
}

TEST(CatalogName, APasswordIsNeverShown) {
  for (const auto& [name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"archive.db", "archive.db"},
           {"/srv/user:pw@host/archive.db", "/srv/user:pw@host/archive.db"},  // a file
           {"postgresql://keeper:s3cret@db.station/archive",
            "postgresql://keeper:***@db.station/archive"},
           {"postgres://keeper:p@ss@db/archive", "postgres://keeper:***@db/archive"},
           {"postgresql://keeper@db/archive", "postgresql://keeper@db/archive"},
           {"postgresql:///archive?host=/run/pg&password=x&user=u",
            "postgresql:///archive?host=/run/pg&password=***&user=u"},
           {"postgresql://db/a?password=", "postgresql://db/a?password=***"},
           {"postgresql://db:5432/a?sslmode=require", "postgresql://db:5432/a?sslmode=require"}}) {
    EXPECT_EQ(shownCatalogName(name), shown);
  }
}

}  // namespace

}  // namespace catalog
