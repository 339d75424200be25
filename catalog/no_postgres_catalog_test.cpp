// A build without a PostgreSQL client refuses a PostgreSQL catalogue, and says
// where one is kept.

#include <gtest/gtest.h>

#include "catalog/open_catalog.h"

namespace catalog {
namespace {

TEST(NoPostgresCatalog, APostgresqlUrlIsRefusedSayingWhyAndHidingItsPassword) {
  for (const CatalogAccess access : {CatalogAccess::kRead, CatalogAccess::kCreate}) {
    const base::Outcome<std::unique_ptr<Catalog>> opened =
        openCatalog("postgresql://keeper:s3cret@db.station/archive", access);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.problem(),
              "catalogue postgresql://keeper:***@db.station/archive: the Windows build has no "
              "PostgreSQL client; use an SQLite file here, or cdarchive on Linux for a "
              "PostgreSQL catalogue");
  }
}

}  // namespace
}  // namespace catalog
