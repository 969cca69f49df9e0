/*
 * Checks how data addresses are resolved against a content directory: relative file: addresses
 * become absolute file URLs, while other addresses and a bare "file:" come back unchanged.
 */
#include "foundation/remote/data_url.h"

#include <gtest/gtest.h>

namespace {

TEST(DataURL, ContentRelativeFileAddressesBecomeAbsolute) {
  EXPECT_EQ(Common::ResolveDataURL("file:balance.tsv", "/srv/game/content"),
            "file:///srv/game/content/balance.tsv");
  // The ".." cancels "sheets", and the space is percent-encoded.
  EXPECT_EQ(Common::ResolveDataURL("file:sheets/../b c.tsv", "/srv/content"),
            "file:///srv/content/b%20c.tsv");
  EXPECT_EQ(Common::ResolveDataURL("file:///tmp/x.tsv", "/srv"), "file:///tmp/x.tsv");
  EXPECT_EQ(Common::ResolveDataURL("https://example.org/b.tsv", "/srv"),
            "https://example.org/b.tsv");
  EXPECT_EQ(Common::ResolveDataURL("file:", "/srv"), "file:");
}

}  // namespace
