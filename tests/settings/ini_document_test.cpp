/*
 * Checks how IniDocument parses, looks up, changes and rewrites an INI file, mostly by comparing
 * the exact bytes on disk. A typical test seeds the file, opens it, writes one or more entries and
 * reads the raw file back. A write stores the whole document in a normal layout unless writes are
 * held, so expected texts also show changes to lines the test never touched. Later tests cover
 * held writes, a document without a path, and failures, which surface as FileError and must leave
 * what was on disk intact.
 */
#include "common/errors.h"
#include "common/file_faults.h"
#include "common/files.h"
#include "common/temp_folder.h"
#include "settings/ini_document.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace ternak {
namespace {

using testing::FileSizeLimit;

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test works in a fresh folder of its own.
class IniDocumentTest : public ::testing::Test {
protected:
    void Put(const std::string& bytes) const { folder_.Write("ternak.ini", bytes); }

    // Reads the disk rather than the document, so it shows what was really stored.
    std::string Stored() const { return folder_.Read("ternak.ini"); }

    IniDocument OpenWith(const std::string& bytes) const {
        Put(bytes);
        return IniDocument::Open(path_);
    }

    // The file after a write that changes nothing: the document as it was read.
    std::string Rewritten(const std::string& bytes) const {
        IniDocument document = OpenWith(bytes);
        // An empty section and key name no entry, but the call still stores the document, which
        // exposes the normal layout.
        document.WriteText("", "", "");
        return Stored();
    }

    // Inside this namespace, testing means ternak::testing, so GoogleTest's own names need the
    // leading colons. This member must stay above path_, whose initializer uses it.
    testing::TempFolder folder_;
    std::string path_ = folder_.Path("ternak.ini");
};

// The tests that need file permissions to bind: run again as an unprivileged user under root.
using IniDocumentPermissionTest = IniDocumentTest;

// The name becomes part of the GoogleTest test name, so it must be unique and hold only letters,
// digits and underscores.
struct RewriteCase {
    std::string name;
    std::string file;
    std::string rewritten;
};

// GoogleTest finds this overload by argument type and prints the short name instead of the raw
// file texts.
void PrintTo(const RewriteCase& c, std::ostream* out) {
    *out << c.name;
}

class IniDocumentRewriteTest : public IniDocumentTest,
                               public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(IniDocumentRewriteTest, WritesWhatItRead) {
    EXPECT_EQ(Rewritten(GetParam().file), GetParam().rewritten);
}

// Either CR or LF ends a line, so "\n\r" yields a blank line, which is dropped. The s suffix on
// the control byte case keeps the text going past its \0. Lines before the first header are lost
// unless a comment comes first: that comment opens a headless section, which keeps x=1 and gets no
// blank line after it. A bracketed name beginning with a semicolon keeps its brackets below
// another section, but at the head of the file it turns into such a comment.
INSTANTIATE_TEST_SUITE_P(
    Layout, IniDocumentRewriteTest,
    ::testing::Values(
        RewriteCase{"Empty", "", ""}, RewriteCase{"Canonical", "[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n"},
        RewriteCase{"LastLineUnended", "[A]\r\nk=v", "[A]\r\nk=v\r\n"},
        RewriteCase{"LfAndCrEndLines", "[A]\nk=v\rj=w\n\r", "[A]\r\nk=v\r\nj=w\r\n"},
        RewriteCase{"ControlBytesTrimmed", "\t [A]\x01\r\n\x1f k = v \0\r\n"s, "[A]\r\nk=v\r\n"},
        RewriteCase{"BlankLinesDroppedButOneBetweenSections",
                    "\r\n[A]\r\n\r\n\r\nk=v\r\n \r\n[B]\r\n\r\n", "[A]\r\nk=v\r\n\r\n[B]\r\n"},
        RewriteCase{"LinesBeforeFirstHeaderLost", "x=1\r\nstray\r\n[A]\r\nk=v\r\n",
                    "[A]\r\nk=v\r\n"},
        RewriteCase{"CommentAfterLostLinesOpensSection", "stray\r\n;late\r\nx=1\r\n[A]\r\n",
                    ";late\r\nx=1\r\n[A]\r\n"},
        RewriteCase{"HeadCommentsKeepTheirFollowers", "; head\r\n;more\r\nx=1\r\n[A]\r\nk=v\r\n",
                    "; head\r\n;more\r\nx=1\r\n[A]\r\nk=v\r\n"},
        RewriteCase{"CommentsInSectionsKept", "[A]\r\n; note = 1\r\nk=v\r\n",
                    "[A]\r\n; note = 1\r\nk=v\r\n"},
        RewriteCase{"LineWithoutEqualsGetsEmptyKey", "[A]\r\nplain text\r\n",
                    "[A]\r\n=plain text\r\n"},
        RewriteCase{"EmptyKeyKept", "[A]\r\n  = v\r\n", "[A]\r\n=v\r\n"},
        RewriteCase{"SplitAtFirstEquals", "[A]\r\nk = a = b \r\n", "[A]\r\nk=a = b\r\n"},
        RewriteCase{"SectionNamesUntrimmed", "[ x ]\r\nk=v\r\n[]\r\nj=w\r\n",
                    "[ x ]\r\nk=v\r\n\r\n[]\r\nj=w\r\n"},
        RewriteCase{"BracketNotLastIsNoHeader", "[A]\r\n[B]x\r\n", "[A]\r\n=[B]x\r\n"},
        RewriteCase{"BracketedCommentNameKeepsItsBrackets", "[A]\r\n[;x]\r\ne=1\r\n",
                    "[A]\r\n\r\n[;x]\r\ne=1\r\n"},
        RewriteCase{"BracketedCommentNameAtTheHeadIsAHeadComment", "[;x]\r\ne=1\r\n[A]\r\n",
                    ";x\r\ne=1\r\n[A]\r\n"}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

struct ReadCase {
    std::string section;
    std::string key;
    std::string value;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << '[' << c.section << "] " << c.key;
}

class IniDocumentReadTest : public IniDocumentTest,
                            public ::testing::WithParamInterface<ReadCase> {};

// One document serves all lookups; the default is returned only when no entry matches, so the
// present but empty value reads as "".
TEST_P(IniDocumentReadTest, FindsAndUnquotes) {
    const IniDocument document = OpenWith("[Настройки]\r\n"
                                          "Имя=a\r\n"
                                          "Font Name=b\r\n"
                                          "empty=\r\n"
                                          "q1=\"x\"\r\n"
                                          "q2='y'\r\n"
                                          "q3=\"\r\n"
                                          "q4=\"z'\r\n"
                                          "q5=''\r\n"
                                          "q6=\"a\"b\"\r\n"
                                          ";c\r\n"
                                          "=nameless\r\n"
                                          "[Main]\r\n"
                                          "Key=m\r\n");
    EXPECT_EQ(document.ReadText(GetParam().section, GetParam().key, "default"), GetParam().value);
}

// Names match regardless of case for Latin letters only: MAIN finds [Main], but НАСТРОЙКИ does not
// find [Настройки]. Blanks inside a key count. One pair of equal quotes is stripped, so "a"b"
// gives a"b, while a lone quote or a mixed pair stays. Comments and nameless entries cannot be
// looked up.
INSTANTIATE_TEST_SUITE_P(
    Lookups, IniDocumentReadTest,
    ::testing::Values(ReadCase{"Настройки", "Имя", "a"}, ReadCase{"Настройки", "Font Name", "b"},
                      ReadCase{"Настройки", "FONT NAME", "b"}, ReadCase{"MAIN", "key", "m"},
                      ReadCase{"main", "KEY", "m"}, ReadCase{"НАСТРОЙКИ", "Имя", "default"},
                      ReadCase{"Настройки", "имя", "default"},
                      ReadCase{"Настройки", "Font  Name", "default"},
                      ReadCase{"Настройки", "empty", ""}, ReadCase{"Настройки", "q1", "x"},
                      ReadCase{"Настройки", "q2", "y"}, ReadCase{"Настройки", "q3", "\""},
                      ReadCase{"Настройки", "q4", "\"z'"}, ReadCase{"Настройки", "q5", ""},
                      ReadCase{"Настройки", "q6", "a\"b"}, ReadCase{"Настройки", ";c", "default"},
                      ReadCase{"Настройки", "", "default"}, ReadCase{"Main", "Имя", "default"},
                      ReadCase{"Missing", "Key", "default"}, ReadCase{"", "Key", "default"}));

TEST_F(IniDocumentTest, MissingFileOpensEmptyAndFirstWriteCreatesIt) {
    IniDocument document = IniDocument::Open(path_);
    EXPECT_EQ(document.ReadText("Настройки", "Имя файла", "none"), "none");
    // Opening and reading must not create the file; only a write does.
    EXPECT_FALSE(fs::exists(path_));

    document.WriteText("Настройки", "Имя файла", "__________");
    document.WriteText("Настройки", "Жирный", "-1");
    EXPECT_EQ(Stored(), "[Настройки]\r\nИмя файла=__________\r\nЖирный=-1\r\n");
}

// A new key goes after the last entry of its section and a new section goes to the end of the
// file. The ;note line belongs to [Other], so the separating blank line comes after it.
TEST_F(IniDocumentTest, OtherSectionsEntriesAndCommentsStayInPlace) {
    IniDocument document = OpenWith("; head\r\n[Other]\r\nx=1\r\n;note\r\n[Настройки]\r\n"
                                    "k=old\r\nz=2\r\n[Tail]\r\ny=3\r\n");
    document.WriteText("Настройки", "k", "new");
    document.WriteText("Настройки", "n", "added");
    document.WriteText("Fresh", "f", "1");
    EXPECT_EQ(Stored(), "; head\r\n[Other]\r\nx=1\r\n;note\r\n\r\n[Настройки]\r\nk=new\r\nz=2\r\n"
                        "n=added\r\n\r\n[Tail]\r\ny=3\r\n\r\n[Fresh]\r\nf=1\r\n");
}

TEST_F(IniDocumentTest, WriteKeepsEntriesOfABracketedCommentSectionOutOfTheOneAbove) {
    // Stored without its brackets, [;] would read back as a comment inside [r], and e would then
    // become an entry of [r]. Hence the second check on a freshly opened document.
    IniDocument document = OpenWith("[r]\r\n[;]\r\ne=\r\n");
    document.WriteText("r", "k", "v");
    EXPECT_EQ(document.ReadText("r", "e", "missing"), "missing");
    EXPECT_EQ(IniDocument::Open(path_).ReadText("r", "e", "missing"), "missing");
}

TEST_F(IniDocumentTest, FirstOfDuplicatesIsReadAndWritten) {
    IniDocument document = OpenWith("[S]\r\nk=first\r\nk=second\r\n[s]\r\nk=other\r\n");
    EXPECT_EQ(document.ReadText("S", "k", ""), "first");
    // The lookup ignores Latin case, so this lands in the first section and its first k, and both
    // keep their stored spelling. The later duplicates stay in the file untouched.
    document.WriteText("s", "K", "new");
    EXPECT_EQ(Stored(), "[S]\r\nk=new\r\nk=second\r\n\r\n[s]\r\nk=other\r\n");
}

// Cyrillic letters are compared exactly, so a write in another case adds an entry or a section
// instead of changing the existing one.
TEST_F(IniDocumentTest, CyrillicCaseVariantsGetEntriesOfTheirOwn) {
    IniDocument document = OpenWith("[Настройки]\r\nжирный=0\r\n[настройки]\r\nКурсив=0\r\n");
    document.WriteText("Настройки", "Жирный", "-1");
    document.WriteText("НАСТРОЙКИ", "Курсив", "-1");
    EXPECT_EQ(Stored(), "[Настройки]\r\nжирный=0\r\nЖирный=-1\r\n\r\n[настройки]\r\nКурсив=0\r\n"
                        "\r\n[НАСТРОЙКИ]\r\nКурсив=-1\r\n");
}

TEST_F(IniDocumentTest, ValueTypedWithBlanksIsWrittenAsTypedAndReadBackTrimmed) {
    IniDocument document = OpenWith("[S]\r\n");
    document.WriteText("S", "k", "  v  ");
    EXPECT_EQ(Stored(), "[S]\r\nk=  v  \r\n");
    EXPECT_EQ(document.ReadText("S", "k", ""), "v");

    // Writing another key stores k trimmed, so the typed blanks last on disk only until the next
    // write.
    document.WriteText("S", "other", "1");
    EXPECT_EQ(Stored(), "[S]\r\nk=v\r\nother=1\r\n");
}

// Blanks are trimmed outside the quotes only, so quoting is the way to keep them: the file holds
// the quotes and the reader gets the text between them.
TEST_F(IniDocumentTest, QuotedValueIsStoredWithItsQuotes) {
    IniDocument document = IniDocument::Open(path_);
    document.WriteText("S", "k", "\" padded \"");
    EXPECT_EQ(Stored(), "[S]\r\nk=\" padded \"\r\n");
    EXPECT_EQ(IniDocument::Open(path_).ReadText("S", "k", ""), " padded ");
}

// The loose line becomes an entry with an empty key. Repeated writes must not add another equals
// sign to it.
TEST_F(IniDocumentTest, LineWithoutEqualsReadsBackAsTheSameEntry) {
    IniDocument document = OpenWith("[S]\r\nloose line\r\n");
    document.WriteText("S", "k", "v");
    document.WriteText("S", "k", "w");
    EXPECT_EQ(Stored(), "[S]\r\n=loose line\r\nk=w\r\n");
}

// Neither value is stored, yet the rewrite drops the stray and blank lines and tightens "k = v".
TEST_F(IniDocumentTest, EmptySectionOrKeyChangesNothingButStillRewrites) {
    IniDocument document = OpenWith("stray\r\n[S]\r\n\r\nk = v\r\n");
    document.WriteText("", "k", "x");
    document.WriteText("S", "", "x");
    EXPECT_EQ(Stored(), "[S]\r\nk=v\r\n");
}

// No stored value means the line is absent, while an empty one means "flag=" is there without a
// value.
struct FlagCase {
    std::optional<std::string> stored;
    bool defaultValue;
    bool expected;
};

void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << (c.stored ? '"' + *c.stored + '"' : "absent") << " default " << c.defaultValue;
}

class IniDocumentFlagTest : public IniDocumentTest,
                            public ::testing::WithParamInterface<FlagCase> {};

TEST_P(IniDocumentFlagTest, TrueExactlyWhenTheValueBeginsWithOne) {
    const std::string line = GetParam().stored ? "flag=" + *GetParam().stored + "\r\n" : "";
    const IniDocument document = OpenWith("[S]\r\n" + line);
    EXPECT_EQ(document.ReadFlag("S", "flag", GetParam().defaultValue), GetParam().expected);
}

// Quotes are removed before the first character is examined, so "1" in quotes is true and ''
// counts as empty. Absent and empty values give the default; other texts are false whatever the
// default, including -1, which BooleanText stores for true.
INSTANTIATE_TEST_SUITE_P(Values, IniDocumentFlagTest,
                         ::testing::Values(FlagCase{"1", false, true}, FlagCase{"1x", false, true},
                                           FlagCase{"\"1\"", false, true},
                                           FlagCase{"-1", true, false}, FlagCase{"0", true, false},
                                           FlagCase{"True", true, false},
                                           FlagCase{"yes", true, false}, FlagCase{"", false, false},
                                           FlagCase{"", true, true}, FlagCase{"''", true, true},
                                           FlagCase{std::nullopt, false, false},
                                           FlagCase{std::nullopt, true, true}));

TEST_F(IniDocumentTest, WriteFlagStoresOneOrZero) {
    IniDocument document = IniDocument::Open(path_);
    document.WriteFlag("S", "on", true);
    document.WriteFlag("S", "off", false);
    EXPECT_EQ(Stored(), "[S]\r\non=1\r\noff=0\r\n");
    // Each default is the opposite of the stored flag, so a lookup that missed the entry would
    // fail here.
    EXPECT_TRUE(document.ReadFlag("S", "on", false));
    EXPECT_FALSE(document.ReadFlag("S", "off", true));
}

// While writes are held, reads see the new values but the file keeps the old ones. The value is
// already trimmed when Commit stores it.
TEST_F(IniDocumentTest, HeldWritesAreReadBackAndStoredTogetherOnCommit) {
    IniDocument document = OpenWith("[S]\r\nk=old\r\n");
    document.HoldWrites();
    document.WriteText("S", "k", " new ");
    document.WriteFlag("S", "on", true);
    EXPECT_EQ(document.ReadText("S", "k", ""), "new");
    EXPECT_EQ(Stored(), "[S]\r\nk=old\r\n");

    document.Commit();
    EXPECT_EQ(Stored(), "[S]\r\nk=new\r\non=1\r\n");
    // Writes go through again after the commit.
    document.WriteText("S", "k", "later");
    EXPECT_EQ(Stored(), "[S]\r\nk=later\r\non=1\r\n");
}

// Needs no folder, since nothing is stored; values are trimmed on reading just as with a file.
TEST(IniDocument, EmptyPathKeepsTheDocumentInMemoryOnly) {
    IniDocument document = IniDocument::Open("");
    EXPECT_NO_THROW(document.WriteText("S", "k", " v "));
    EXPECT_EQ(document.ReadText("S", "k", ""), "v");
}

TEST_F(IniDocumentTest, MissingFoldersAreCreated) {
    const std::string path = folder_.Path("a/b/ternak.ini");
    IniDocument document = IniDocument::Open(path);
    document.WriteText("S", "k", "v");
    EXPECT_EQ(ReadWholeFile(path), "[S]\r\nk=v\r\n");
}

TEST_F(IniDocumentTest, FolderThatCannotBeCreatedIsReported) {
    Put("not a folder");
    // The parent of the new path is a regular file. Opening still succeeds, and the error comes
    // only with the write, which has to create the folder.
    IniDocument document = IniDocument::Open(path_ + "/sub/ternak.ini");
    try {
        document.WriteText("S", "k", "v");
        FAIL() << "wrote below a file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Could not create directory \"" + path_ + "/sub/\"");
    }
    EXPECT_EQ(Stored(), "not a folder");
}

// A folder in the file's place counts as an empty document on opening, and the failed write must
// not remove it.
TEST_F(IniDocumentTest, FolderAtThePathReadsEmptyAndCannotBeWritten) {
    fs::create_directory(path_);
    IniDocument document = IniDocument::Open(path_);
    EXPECT_EQ(document.ReadText("S", "k", "default"), "default");
    try {
        document.WriteText("S", "k", "v");
        FAIL() << "wrote over a folder";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Unable to create file \"" + path_ + "\"");
    }
    EXPECT_TRUE(fs::is_directory(path_));
}

// Unlike a missing file, one that exists but cannot be read must not pass for an empty document,
// or the next write could replace its contents.
TEST_F(IniDocumentPermissionTest, UnreadableFileIsReported) {
    // Where permissions are not enforced, the open would succeed and the test would fail for no
    // good reason.
    if (const auto why = testing::PermissionsDoNotBind()) {
        GTEST_SKIP() << *why;
    }
    Put("[S]\r\nk=v\r\n");
    fs::permissions(path_, fs::perms::none);
    try {
        IniDocument::Open(path_);
        FAIL() << "read an unreadable file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Unable to open file \"" + path_ + "\"");
    }
}

// The refused write must leave the stored text as it was, not truncated.
TEST_F(IniDocumentPermissionTest, ReadOnlyFileIsReadButNotReplaced) {
    if (const auto why = testing::PermissionsDoNotBind()) {
        GTEST_SKIP() << *why;
    }
    IniDocument document = OpenWith("[S]\r\nk=old\r\n");
    fs::permissions(path_, fs::perms::owner_read);
    EXPECT_EQ(document.ReadText("S", "k", ""), "old");
    try {
        document.WriteText("S", "k", "new");
        FAIL() << "replaced a read-only file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Unable to create file \"" + path_ + "\"");
    }
    EXPECT_EQ(Stored(), "[S]\r\nk=old\r\n");
}

TEST_F(IniDocumentTest, ShortWriteLeavesTheOldFileWhole) {
    if (const auto why = FileSizeLimit::Unsupported()) {
        GTEST_SKIP() << *why;
    }
    IniDocument document = OpenWith("[S]\r\nk=old\r\n");
    {
        // The 128 KiB value is twice this limit, so the write is bound to break off partway.
        const FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Applied());
        try {
            document.WriteText("S", "k", std::string(128 * 1024, 'x'));
            FAIL() << "wrote past the size limit";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), "Stream write error");
        }
    }
    EXPECT_EQ(Stored(), "[S]\r\nk=old\r\n");
    // No partly written file may stay behind next to the old one.
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"ternak.ini"});
}

} // namespace
} // namespace ternak
