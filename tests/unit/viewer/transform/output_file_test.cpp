/*
 * Checks how the output file is chosen: by the Qoutp command, from the selected file, as a
 * numbered dump file or by a typed name. Each way works on an OutputFile that holds just a name
 * and on a context giving the selected path, and the tests look at both the resulting name and the
 * file contents on a fake disk. The contents matter because some choices empty an existing file
 * and others must leave it alone.
 */
#include "viewer/transform/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::transform {
namespace {

struct Folder {
  Folder() { std::filesystem::create_directories(files.hostPath("C:\\d")); }
  platform::FakeFileSystem files;
  platform::FakeCodePages codePages;
  OutputContext at{files, codePages, "C:\\d\\f.txt", false};
};

TEST(OutputCommand, NamesAndAnswers) {
  struct Case {
    std::string fields;  // after "Qoutp,"
    bool ctrlY;
    OutputAnswer answer;
    std::string name;  // the output file afterwards
  } cases[] = {
      {"<?>\r", false, OutputAnswer::Done, "C:\\d\\f.txt"},
      {"<?> ; the highlighted file\r", false, OutputAnswer::Done, "C:\\d\\f.txt"},
      {"t.t\r", false, OutputAnswer::Done, "C:\\d\\t.t"},
      {"C:\\d\\a,b.txt ; comma inside\r", false, OutputAnswer::Done, "C:\\d\\a,b.txt"},
      {"t.t\r", true, OutputAnswer::Syntax, "before"},
      {"\r", false, OutputAnswer::Syntax, ""},
      {" t.t\r", false, OutputAnswer::Syntax, ""},
      {"<?x\r", false, OutputAnswer::Syntax, ""},
      {"<?>x\r", false, OutputAnswer::Syntax, ""},
      {"C:\\" + std::string(509, 'n') + "\r", false, OutputAnswer::Syntax, ""},
      {"C:\\missing\\x.txt\r", false, OutputAnswer::FileProblem, ""},
  };
  for (const Case& c : cases) {
    Folder f;
    f.files.writeFile("C:\\d\\f.txt", "kept");
    f.files.writeFile("C:\\d\\t.t", "emptied");
    // Starting from a set name tells the refusals apart: with ctrlY the old name stays, while a
    // syntax error or file problem clears it.
    OutputFile output{"before"};
    EXPECT_EQ(acceptOutputCommand(output, c.fields, c.ctrlY, f.at), c.answer) << c.fields;
    EXPECT_EQ(output.name, c.name) << c.fields;
    // Choosing the highlighted file with <?> must not empty it, whereas naming t.t does.
    EXPECT_EQ(f.files.readFile("C:\\d\\f.txt"), "kept") << c.fields;
    if (c.name == "C:\\d\\t.t") {
      EXPECT_EQ(f.files.readFile("C:\\d\\t.t"), "");
    }
  }
  Folder f;
  OutputFile output;
  // With the flag true the path is itself the folder, so n.txt lands in C:\d. The context after it
  // has a bare file name and no folder to complete the name from, which counts as a syntax error.
  const OutputContext directory{f.files, f.codePages, "C:\\d", true};
  EXPECT_EQ(acceptOutputCommand(output, "n.txt\r", false, directory), OutputAnswer::Done);
  EXPECT_EQ(output.name, "C:\\d\\n.txt");
  EXPECT_TRUE(f.files.exists("C:\\d\\n.txt"));
  const OutputContext noFolder{f.files, f.codePages, "f.txt", false};
  EXPECT_EQ(acceptOutputCommand(output, "n.txt\r", false, noFolder), OutputAnswer::Syntax);
}

TEST(OutputFileCheck, AVanishedFileClearsTheName) {
  Folder f;
  f.files.writeFile("C:\\d\\out.txt", "x");
  OutputFile output{"C:\\d\\out.txt"};
  EXPECT_FALSE(checkOutputFile(output, f.files, f.codePages));
  EXPECT_EQ(output.name, "C:\\d\\out.txt");
  f.files.remove("C:\\d\\out.txt");
  // True means the name was just cleared, not that the file is fine; a file that exists and an
  // unset name both give false.
  EXPECT_TRUE(checkOutputFile(output, f.files, f.codePages));
  EXPECT_EQ(output.name, "");
  EXPECT_FALSE(checkOutputFile(output, f.files, f.codePages));  // nothing set: nothing to check
}

TEST(OutputFileChoices, SelectedFileDumpFilesAndTypedName) {
  Folder f;
  OutputFile output;
  chooseSelectedAsOutput(output, OutputContext{f.files, f.codePages, "C:\\d", true});
  EXPECT_EQ(output.name, "");
  chooseSelectedAsOutput(output, f.at);
  EXPECT_EQ(output.name, "C:\\d\\f.txt");

  f.files.writeFile("C:\\d\\dmp0.txt", "mine");
  EXPECT_TRUE(chooseDumpFileAsOutput(output, f.at));
  EXPECT_EQ(output.name, "C:\\d\\dmp1.txt");
  EXPECT_EQ(f.files.readFile("C:\\d\\dmp0.txt"), "mine");
  // The loop skips dmp1.txt: the call above must have created it, or this choice would find a free
  // number. With all ten taken the name is cleared.
  for (int k = 2; k < 10; ++k) f.files.writeFile("C:\\d\\dmp" + std::to_string(k) + ".txt", "");
  EXPECT_FALSE(chooseDumpFileAsOutput(output, f.at));
  EXPECT_EQ(output.name, "");

  struct Case {
    std::string text;
    bool set;
    std::string name;
  } cases[] = {
      {"C:\\d\\typed.txt\x01junk", true, "C:\\d\\typed.txt"},
      {"\\typed.txt", true, "C:\\d\\typed.txt"},
      {"typed.txt", false, ""},
      {"C:\\missing\\typed.txt", false, ""},
  };
  for (const Case& c : cases) {
    f.files.writeFile("C:\\d\\typed.txt", "kept");
    OutputFile typed;
    EXPECT_EQ(completeOutputNameEntry(typed, c.text, f.at), c.set) << c.text;
    EXPECT_EQ(typed.name, c.name) << c.text;
    // Unlike a name given to Qoutp, a typed name leaves an existing file's contents in place.
    EXPECT_EQ(f.files.readFile("C:\\d\\typed.txt"), "kept");
  }
}

}  // namespace
}  // namespace ovra::viewer::transform
