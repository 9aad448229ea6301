// The engine's one error type: the line people read, and what a status or a result holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Error.h"

using namespace vox;

// The text joins file, pointer and message with ": " and drops an empty part together with its
// separator, so an error without a pointer reads "content/sounds.json: no such file" with no
// doubled colon.
TEST(ErrorTest, TheLineNamesTheFileAndThePointerWhenThereIsOne) {
    EXPECT_EQ((Error{"content/scenes/Game.json", "/objects/3/jumpForce", "expected a number"}.text()),
              "content/scenes/Game.json: /objects/3/jumpForce: expected a number");
    EXPECT_EQ((Error{"content/sounds.json", "", "no such file"}.text()),
              "content/sounds.json: no such file");
    // Only the message is filled here; file and pointer stay empty.
    EXPECT_EQ(Error::because("disk full"), (Error{"", "", "disk full"}));
}

// A default status means success with an empty message, and an Error converts implicitly into a
// failed one.
TEST(ErrorTest, AStatusIsDoneOrSaysWhyNot) {
    Status done;
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.message(), "");
    Status failed = Status::failed("cannot rename the temporary file");
    // In a condition a status is true on success, so a failure reads as false.
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), "cannot rename the temporary file");
    Status inFile = Error{"a.json", "/x", "expected a string"};
    EXPECT_EQ(inFile.error().text(), "a.json: /x: expected a string");
}

TEST(ErrorTest, AResultHoldsItsValueOrItsError) {
    Result<std::vector<int>> rows = std::vector<int>{1, 2, 3};
    // This has to be fatal, since the arrow below needs a held value.
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3u);
    EXPECT_EQ(rows.message(), "");
    EXPECT_TRUE(rows.status().ok());

    Result<std::string> moved = Result<std::string>::failed("permission denied");
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.message(), "permission denied");
    // Taking the status of a failed result carries its message along.
    EXPECT_EQ(moved.status().message(), "permission denied");
    // A failed status passes on as a failed result of any type.
    Result<int> passed = Status(Error{"f.wav", "", "not a WAV file"});
    EXPECT_EQ(passed.error().text(), "f.wav: not a WAV file");
}
