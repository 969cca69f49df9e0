#include <gtest/gtest.h>

#include <cstdio>

#include "tests/tools/local_services/services_fixture.h"
#include "tools/local-services/crypto.h"

namespace local_services_test {
namespace {

using nlohmann::json;

class GameServerStorageTest : public ServicesFixture {
 protected:
  // The base call has to come first, as it starts the server that Login talks to.
  void SetUp() override {
    ServicesFixture::SetUp();
    owner_ = Login("device-owner-0001");
  }

  // The collection is the one List reads, so whatever is built here can be found by a listing. The
  // value is JSON text inside a string, not nested JSON.
  json Object(const std::string& key, const std::string& value = R"({"a":1})") {
    return {{"collection", "saves"}, {"key", key}, {"value", value}};
  }
  // The query is appended as it stands, so it must bring its own "?" and any escaping.
  Reply List(const Session& as, const std::string& query) {
    return WithToken("GET", "/v2/storage/saves" + query, as.token);
  }
  // Names the owner because a listing without a user id is a different one, as OwnersAreIsolated
  // shows. An empty cursor leaves the parameter out, which asks for the first page.
  Reply ListOwn(int limit, const std::string& cursor = "") {
    return List(owner_, "?user_id=" + owner_.userId + "&limit=" + std::to_string(limit) +
                            (cursor.empty() ? "" : "&cursor=" + cursor));
  }
  // An empty listing is a bare "{}", so missing "objects" means no keys. An error reply gives no
  // keys either; check the status where the two must be told apart.
  std::vector<std::string> Keys(const Reply& reply) {
    std::vector<std::string> keys;
    for (const json& object : reply.json.value("objects", json::array())) {
      keys.push_back(object["key"]);
    }
    return keys;
  }
  Reply Delete(const Session& as, const json& ids) {
    return WithToken("PUT", "/v2/storage/delete", as.token, json{{"object_ids", ids}}.dump());
  }

  Session owner_;
};

// Compares the whole body, so an extra field fails the test just as a wrong message does.
void ExpectRejected(const Reply& reply, const std::string& message) {
  EXPECT_EQ(reply.status, 400) << reply.text;
  EXPECT_EQ(reply.json, (json{{"code", 3}, {"message", message}})) << reply.text;
}

TEST_F(GameServerStorageTest, ValueValidation) {
  struct Case {
    json value;
    int status;
  };
  // Text that does not parse and text that parses to something other than an object share one
  // message. White space before the object is accepted; a trailing comma, single quotes or a
  // comment after it are not.
  const std::vector<Case> cases = {
      {R"({"a":1})", 200},
      {"  \n{\"nested\":{\"x\":[1,2,null]}}", 200},
      {"[1,2]", 400},
      {"5", 400},
      {"\"text\"", 400},
      {"{\"a\":NaN}", 400},
      {"{\"a\":Infinity}", 400},
      {"{\"a\":1,}", 400},
      {"{'a':1}", 400},
      {"{\"a\":1} // note", 400},
      {"{\"a\":1", 400},
      {std::string(200, '[') + std::string(200, ']'), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // The text is escaped into the request body, so the body itself is valid JSON in every case
    // and only the inner value can be at fault.
    const Reply reply = Put(owner_, json::array({Object("k", c.value)}));
    EXPECT_EQ(reply.status, c.status) << reply.text;
    if (c.status == 400) ExpectRejected(reply, "Value must be a JSON object.");
  }
  // An object in place of the string is a decoder error, before the value check.
  const Reply typed =
      Put(owner_, json::array({{{"collection", "saves"}, {"key", "k"}, {"value", {{"a", 1}}}}}));
  EXPECT_EQ(typed.status, 400);
  EXPECT_NE(typed.json.value("message", ""), "Value must be a JSON object.");
}

// The database cannot hold a NUL character (escaped, as a raw one is not valid JSON) nor a
// collection or key beyond 128 bytes: that is bad input (400), never a server fault (500), for
// reads, writes, deletes and listings alike, and nothing of the batch is written.
TEST_F(GameServerStorageTest, UnstorableTextIsBadInput) {
  const std::string nul = std::string("k") + '\0' + "y";
  const std::string longName(129, 'k');
  struct Case {
    std::string name;
    std::string method, path;
    json body;
    std::string message;
  };
  const std::string names =
      "Invalid collection or key value supplied. They must be at most 128 bytes, without NUL.";
  const auto write = [&](const json& object) {
    return json{{"objects", json::array({Object("fine"), object})}};
  };
  const std::vector<Case> cases = {
      {"value with NUL", "PUT", "/v2/storage", write(Object("k", R"({"a":"x\u0000y"})")),
       "Value must not hold NUL characters."},
      {"member with NUL", "PUT", "/v2/storage", write(Object("k", R"({"a\u0000":1})")),
       "Value must not hold NUL characters."},
      {"key of 129 bytes", "PUT", "/v2/storage", write(Object(longName)), names},
      {"key with NUL", "PUT", "/v2/storage", write(Object(nul)), names},
      {"collection of 129 bytes", "PUT", "/v2/storage",
       write({{"collection", longName}, {"key", "k"}, {"value", "{}"}}), names},
      {"read of a long key",
       "POST",
       "/v2/storage",
       {{"object_ids", {{{"collection", "saves"}, {"key", longName}}}}},
       names},
      {"read of a key with NUL",
       "POST",
       "/v2/storage",
       {{"object_ids", {{{"collection", "saves"}, {"key", nul}}}}},
       names},
      {"delete of a long key",
       "PUT",
       "/v2/storage/delete",
       {{"object_ids", {{{"collection", "saves"}, {"key", longName}}}}},
       names},
      {"listing of a long collection", "GET", "/v2/storage/" + longName, nullptr, names},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply =
        WithToken(c.method, c.path, owner_.token, c.body.is_null() ? "" : c.body.dump());
    ExpectRejected(reply, c.message);
  }
  EXPECT_TRUE(Keys(ListOwn(10)).empty());
}

TEST_F(GameServerStorageTest, FieldValidation) {
  struct Case {
    json object;
    std::string message;
  };
  const std::string emptyMessage = "Invalid collection or key value supplied. They must be set.";
  // A missing key, a missing value and an empty collection all give the same message. The
  // permissions tried lie just outside their ranges: 3 for read, -1 for write. The last row uses
  // the camel-case spelling, which must reach the same check.
  const std::vector<Case> cases = {
      {{{"collection", ""}, {"key", "k"}, {"value", "{}"}}, emptyMessage},
      {{{"collection", "c"}, {"value", "{}"}}, emptyMessage},
      {{{"collection", "c"}, {"key", "k"}}, emptyMessage},
      {{{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_read", 3}},
       "Invalid Read permission supplied. It must be either 0, 1 or 2."},
      {{{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permissionWrite", -1}},
       "Invalid Write permission supplied. It must be either 0 or 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object.dump());
    ExpectRejected(Put(owner_, json::array({c.object})), c.message);
  }
  struct TypeCase {
    std::string body;
    int status;
  };
  // Sent as raw text because a json object could not hold a repeated key or a truncated body. A
  // number in quotes is accepted, and so is an unknown field. Giving both spellings of one field
  // counts as giving it twice and is refused.
  const std::vector<TypeCase> types = {
      {R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":"2"}]})", 200},
      {R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":"two"}]})", 400},
      {R"({"objects":[{"collection":5,"key":"k","value":"{}"}]})", 400},
      {R"({"objects":{"collection":"c"}})", 400},
      {R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":1,"permissionRead":1}]})",
       400},
      {R"({"objects":[{"collection":"c","collection":"d","key":"k","value":"{}"}]})", 400},
      {R"({"objects":[],"unknown":{"x":1}})", 200},
      {R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":1})", 400},
  };
  for (const TypeCase& c : types) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(WithToken("PUT", "/v2/storage", owner_.token, c.body).status, c.status);
  }
}

TEST_F(GameServerStorageTest, WriteAcksAndReserialisedValues) {
  // Each part of this text shows one effect of storing it: the spacing, the order of the keys and
  // the repeated "dup" all differ when the value is read back.
  const std::string text = R"({"zeta": 1,"a":{"bb":2,"c":[1,{"y":0,"x":1}]},"dup":1,"dup":2})";
  // "slot2" is sent before "slot1" so that acks in request order can be told from acks sorted by
  // key.
  const Reply written = Put(owner_, json::array({Object("slot2", text), Object("slot1")}));
  ASSERT_EQ(written.status, 200) << written.text;
  const json& acks = written.json["acks"];
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0]["key"], "slot2");
  EXPECT_EQ(acks[1]["key"], "slot1");
  // The version is the MD5 of the text exactly as sent, not of the form that a read returns, so a
  // client can work it out from what it wrote.
  EXPECT_EQ(acks[0]["version"], local_services::Md5Hex(text));
  EXPECT_EQ(acks[0]["user_id"], owner_.userId);
  EXPECT_EQ(acks[0]["create_time"], "2026-12-23T04:26:40Z");
  EXPECT_EQ(acks[0]["update_time"], "2026-12-23T04:26:40Z");

  // Of the three ids only the first finds an object. The second has an unknown key, and the third
  // names no user, which does not fall back to the caller. Neither causes an error; they are left
  // out of the reply.
  const Reply read =
      WithToken("POST", "/v2/storage", owner_.token,
                json{{"object_ids",
                      {{{"collection", "saves"}, {"key", "slot2"}, {"user_id", owner_.userId}},
                       {{"collection", "saves"}, {"key", "missing"}, {"user_id", owner_.userId}},
                       {{"collection", "saves"}, {"key", "slot2"}}}}}
                    .dump());
  ASSERT_EQ(read.status, 200) << read.text;
  ASSERT_EQ(read.json["objects"].size(), 1u);
  const json& object = read.json["objects"][0];
  // Shorter keys come before longer ones, then alphabetical order applies: "c" precedes "bb", and
  // "x" precedes "y". The last "dup" wins, and one space follows each colon and comma.
  EXPECT_EQ(object["value"],
            R"({"a": {"c": [1, {"x": 1, "y": 0}], "bb": 2}, "dup": 2, "zeta": 1})");
  EXPECT_EQ(object["version"], local_services::Md5Hex(text));
  // The write gave no permissions, so these are the defaults.
  EXPECT_EQ(object["permission_read"], 1);
  EXPECT_EQ(object["permission_write"], 1);
}

TEST_F(GameServerStorageTest, VersionSemantics) {
  const std::string v1 = local_services::Md5Hex(R"({"a":1})");
  const std::string v2 = local_services::Md5Hex(R"({"a":2})");
  const std::string failed = "Storage write rejected - version check failed.";
  struct Case {
    const char* name;
    bool exists;
    std::string version;
    std::string error;  // empty: accepted
  };
  // An empty version means that the field is not sent. "*" accepts the write only if the object
  // does not exist yet; any other version must equal the stored one, so it also fails when nothing
  // is stored.
  const std::vector<Case> cases = {
      {"unconditional create", false, "", ""},
      {"unconditional update", true, "", ""},
      {"create only, new", false, "*", ""},
      {"create only, exists", true, "*", failed},
      {"match", true, v1, ""},
      {"mismatch", true, v2, failed},
      {"version of a missing object", false, v1, failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A key for each case keeps objects of earlier cases from counting as existing.
    const std::string key = std::string("key-") + c.name;
    // Stores the default value {"a":1}, which makes v1 the current version. The write under test
    // sends {"a":2}, so an accepted one must answer v2.
    if (c.exists) {
      ASSERT_EQ(Put(owner_, json::array({Object(key)})).status, 200);
    }
    json object = Object(key, R"({"a":2})");
    if (!c.version.empty()) object["version"] = c.version;
    const Reply reply = Put(owner_, json::array({object}));
    if (c.error.empty()) {
      ASSERT_EQ(reply.status, 200) << reply.text;
      EXPECT_EQ(reply.json["acks"][0]["version"], v2);
    } else {
      ExpectRejected(reply, c.error);
    }
  }
}

TEST_F(GameServerStorageTest, IdenticalRewriteKeepsUpdateTimeAndWriteZeroFreezes) {
  ASSERT_EQ(Put(owner_, json::array({Object("k")})).status, 200);
  // Moves the clock from 04:26:40 to 04:27:10, so the update times below tell whether a write
  // touched the object. The same content keeps the old time; changed content takes the new one,
  // while the creation time stays.
  now_ += 30;  // within the token lifetime
  const Reply same = Put(owner_, json::array({Object("k")}));
  ASSERT_EQ(same.status, 200) << same.text;
  EXPECT_EQ(same.json["acks"][0]["update_time"], "2026-12-23T04:26:40Z");
  const Reply changed = Put(owner_, json::array({Object("k", R"({"a":3})")}));
  ASSERT_EQ(changed.status, 200) << changed.text;
  EXPECT_EQ(changed.json["acks"][0]["update_time"], "2026-12-23T04:27:10Z");
  EXPECT_EQ(changed.json["acks"][0]["create_time"], "2026-12-23T04:26:40Z");

  // Write permission 0 does not stop the write that creates the object. From then on even its
  // owner can neither overwrite nor delete it.
  json frozen = Object("frozen");
  frozen["permission_write"] = 0;
  ASSERT_EQ(Put(owner_, json::array({frozen})).status, 200);
  ExpectRejected(Put(owner_, json::array({Object("frozen")})),
                 "Storage write rejected - permission denied.");
  ExpectRejected(Delete(owner_, {{{"collection", "saves"}, {"key", "frozen"}}}),
                 "Storage delete rejected - not found, version check failed, or permission "
                 "denied.");
  // Write 0 is left out of the object.
  const Reply listed = ListOwn(10);
  // Fixes the order, so that index 0 below is certain to be the frozen object.
  ASSERT_EQ(Keys(listed), (std::vector<std::string>{"frozen", "k"}));
  EXPECT_FALSE(listed.json["objects"][0].contains("permission_write"));
}

TEST_F(GameServerStorageTest, BatchesAreAllOrNothing) {
  ASSERT_EQ(Put(owner_, json::array({Object("existing")})).status, 200);
  json createOnly = Object("existing", R"({"a":9})");
  createOnly["version"] = "*";
  // "new-one" would be accepted by itself and comes first; it must still be missing from the
  // listing below, because the second object fails its version check.
  ExpectRejected(Put(owner_, json::array({Object("new-one"), createOnly})),
                 "Storage write rejected - version check failed.");
  EXPECT_EQ(Keys(ListOwn(10)), (std::vector<std::string>{"existing"}));

  ExpectRejected(Delete(owner_, {{{"collection", "saves"}, {"key", "existing"}},
                                 {{"collection", "saves"}, {"key", "missing"}}}),
                 "Storage delete rejected - not found, version check failed, or permission "
                 "denied.");
  EXPECT_EQ(Keys(ListOwn(10)), (std::vector<std::string>{"existing"}));
  // A version that does not match gets the same message as a missing object, so the caller cannot
  // tell which of the two it was.
  ExpectRejected(Delete(owner_, {{{"collection", "saves"}, {"key", "existing"}, {"version", "0"}}}),
                 "Storage delete rejected - not found, version check failed, or permission "
                 "denied.");
  const Reply deleted = Delete(owner_, {{{"collection", "saves"},
                                         {"key", "existing"},
                                         {"version", local_services::Md5Hex(R"({"a":1})")}}});
  EXPECT_EQ(deleted.status, 200);
  EXPECT_EQ(deleted.text, "{}");
  EXPECT_EQ(ListOwn(10).text, "{}");
  // Deleting nothing and writing with an empty body both succeed and answer an empty object.
  EXPECT_EQ(Delete(owner_, json::array()).text, "{}");
  EXPECT_EQ(WithToken("PUT", "/v2/storage", owner_.token, "").text, "{}");
}

TEST_F(GameServerStorageTest, OwnersAreIsolated) {
  const Session other = Login("device-other-0001");
  // Three read permissions are in play: 2 lets other users read, 1 (the default) only the owner,
  // and 0 hides the object from its owner too.
  json shared = Object("public");
  shared["permission_read"] = 2;
  json hidden = Object("server-only");
  hidden["permission_read"] = 0;
  ASSERT_EQ(Put(owner_, json::array({Object("private"), shared, hidden})).status, 200);

  EXPECT_EQ(Keys(ListOwn(10)), (std::vector<std::string>{"private", "public"}));
  EXPECT_EQ(Keys(List(other, "?limit=10&user_id=" + owner_.userId)),
            (std::vector<std::string>{"public"}));
  // With no user id the listing is not limited to the caller's own objects, so the other user's
  // public one appears. With the caller's own id it is empty, as nothing has been written there
  // yet.
  EXPECT_EQ(Keys(List(other, "?limit=10")), (std::vector<std::string>{"public"}));
  EXPECT_EQ(List(other, "?limit=10&user_id=" + other.userId).text, "{}");
  // Path form: the path's user id wins over the query's.
  EXPECT_EQ(Keys(WithToken(
                "GET", "/v2/storage/saves/" + owner_.userId + "?limit=10&userId=" + other.userId,
                owner_.token)),
            (std::vector<std::string>{"private", "public"}));

  // Asks for the owner's object whichever session is used. The camel-case field names check that
  // this spelling works here as well.
  const auto readAs = [&](const Session& as, const std::string& key) {
    return WithToken(
        "POST", "/v2/storage", as.token,
        json{{"objectIds", {{{"collection", "saves"}, {"key", key}, {"userId", owner_.userId}}}}}
            .dump());
  };
  // An object the caller may not read is left out of the reply, just like a missing one, instead
  // of causing an error.
  EXPECT_EQ(readAs(other, "private").text, "{}");
  EXPECT_EQ(readAs(other, "public").json["objects"].size(), 1u);
  EXPECT_EQ(readAs(owner_, "server-only").text, "{}");

  // Writes and deletes always target the caller.
  ASSERT_EQ(Put(other, json::array({Object("private", R"({"mine":true})")})).status, 200);
  // The user is part of an object's identity, so the same collection and key written by someone
  // else is a second object and this one keeps its value.
  EXPECT_EQ(readAs(owner_, "private").json["objects"][0]["value"], R"({"a": 1})");
  // Public reading gives no right to delete: the id is looked up among the caller's own objects,
  // where "public" does not exist.
  EXPECT_EQ(Delete(other, {{{"collection", "saves"}, {"key", "public"}}}).status, 400);
}

TEST_F(GameServerStorageTest, ListingOrderLimitAndCursor) {
  json objects = json::array();
  // Keys are written in descending order, key-104 down to key-000, so that a listing in insertion
  // order would fail. Every tenth object is public: 11 of them, from key-104 to key-004, against
  // 94 private ones.
  for (int i = 0; i < 105; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "key-%03d", 104 - i);
    json object = Object(key);
    // The public ones come after every private one whatever their keys.
    if (i % 10 == 0) object["permission_read"] = 2;
    objects.push_back(object);
  }
  ASSERT_EQ(Put(owner_, objects).status, 200);

  // Without a limit a page holds one object. key-000 is private and the lowest key, so it comes
  // first.
  const Reply defaultLimit = List(owner_, "?user_id=" + owner_.userId);
  EXPECT_EQ(Keys(defaultLimit), (std::vector<std::string>{"key-000"}));
  EXPECT_TRUE(defaultLimit.json.contains("cursor"));

  std::vector<std::string> all;
  std::string cursor;
  int pages = 0;
  // 105 objects at 40 a page make pages of 40, 40 and 25, and the last has no cursor. The bound of
  // 10 stops the loop if the cursor never runs out.
  do {
    const Reply page = ListOwn(40, cursor);
    ASSERT_EQ(page.status, 200) << page.text;
    for (const std::string& key : Keys(page))
      all.push_back(key);
    cursor = page.json.value("cursor", "");
    ++pages;
  } while (!cursor.empty() && pages < 10);
  EXPECT_EQ(pages, 3);
  ASSERT_EQ(all.size(), 105u);
  std::vector<std::string> expected;
  // Builds the expected order: all private objects by key, then all public ones by key. For
  // example, i = 10 gives key-094, which is skipped in the first round and added in the second.
  for (int read : {1, 2}) {
    for (int i = 0; i < 105; ++i) {
      if ((i % 10 == 0) != (read == 2)) continue;
      char key[16];
      std::snprintf(key, sizeof key, "key-%03d", 104 - i);
      expected.push_back(key);
    }
    // Sorts only the keys this round added, 94 or 11 of them. Sorting the whole vector would mix
    // the two groups. The counts depend on the number of objects and the every-tenth rule above.
    std::sort(expected.end() - (read == 1 ? 94 : 11), expected.end());
  }
  EXPECT_EQ(all, expected);
  // Exactly the remaining objects: no cursor.
  EXPECT_FALSE(ListOwn(100, ListOwn(5).json["cursor"]).json.contains("cursor"));

  struct Case {
    std::string query;
    std::string message;
  };
  // 0 and 101 lie just outside the accepted limits. Both bad cursors get the same message,
  // whatever is wrong with them.
  const std::vector<Case> cases = {
      {"?limit=0", "Invalid limit - limit must be between 1 and 100."},
      {"?limit=101", "Invalid limit - limit must be between 1 and 100."},
      {"?limit=5&cursor=%21%21%21", "Malformed cursor was used."},
      {"?limit=5&cursor=bm90anNvbg", "Malformed cursor was used."},
      {"?user_id=not-a-uuid", "Invalid user ID - make sure user ID is a valid UUID."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ExpectRejected(List(owner_, c.query), c.message);
  }
  EXPECT_EQ(List(owner_, "?limit=abc").status, 400);
  // A cursor of another listing is malformed for this one.
  ExpectRejected(List(owner_, "?limit=5&cursor=" + std::string(ListOwn(5).json["cursor"])),
                 "Malformed cursor was used.");
}

TEST_F(GameServerStorageTest, ObjectsSurviveARestartWithTheSameDatabase) {
  // Replaces the server started by SetUp with one that keeps its data in a file.
  Start([this](local_services::Options& o) { o.databaseFile = dir_ / "state.sqlite3"; });
  const Session before = Login("device-persist-1");
  ASSERT_EQ(Put(before, json::array({Object("slot")})).status, 200);
  // Start builds its options from scratch, so the file has to be named again.
  Start([this](local_services::Options& o) { o.databaseFile = dir_ / "state.sqlite3"; });
  const Session after = Login("device-persist-1");
  // Logging in with a known device finds the stored account instead of creating a new one.
  EXPECT_EQ(after.userId, before.userId);
  // Tokens outlive the restart, as the real server's do.
  EXPECT_EQ(Keys(List(before, "?user_id=" + before.userId)), (std::vector<std::string>{"slot"}));
}

}  // namespace
}  // namespace local_services_test
