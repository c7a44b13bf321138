/*
 * Checks how a command that runs an external program is built and followed, and how a slide show
 * counts its delay. A path is split into parts, the parts are put into a template ended by a
 * carriage return, and the resulting line starts a process. A running process is then polled with
 * the current tick until it yields a letter, against a deadline that must survive the wrap of the
 * 32-bit tick counter. Clock, processes and code pages are fakes, so the tests set time and exit
 * codes by hand.
 */
#include "viewer/transform/qcode_command.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_processes.h"
#include "viewer/transform/slide_show.h"

namespace ovra::viewer::transform {
namespace {

// The folder keeps its leading backslash and loses the closing one, so a file in the root has an
// empty folder. An extension starts at the last dot after the last backslash: a.tar.gz gives .gz,
// while a.b\c has none. The longest path accepted has 189 characters, the three of "C:\" plus 186.
TEST(CodePlaceholders, PartsOfThePath) {
  struct Case {
    std::string path;
    bool ok;
    std::string drive, folder, stem, extension;
  } cases[] = {
      {"C:\\1997\\sept\\file.ext", true, "C", "\\1997\\sept", "file", ".ext"},
      {"D:\\f.txt", true, "D", "", "f", ".txt"},
      {"C:\\x\\noext", true, "C", "\\x", "noext", ""},
      {"C:\\a.b\\c", true, "C", "\\a.b", "c", ""},
      {"C:\\x\\a.tar.gz", true, "C", "\\x", "a.tar", ".gz"},
      {"\\\\server\\share\\f.txt", false, "", "", "", ""},  // UNC
      {"C:f.txt", false, "", "", "", ""},
      {"C:\\" + std::string(187, 'n'), false, "", "", "", ""},  // 190 characters
      {"C:\\" + std::string(186, 'n'), true, "C", "", std::string(186, 'n'), ""},
  };
  for (const Case& c : cases) {
    PathParts p;
    ASSERT_EQ(splitPathParts(c.path, p), c.ok) << c.path;
    // The empty strings in refused rows are fillers, so the parts are compared only after a
    // successful split.
    if (!c.ok) continue;
    EXPECT_EQ(p.drive, c.drive) << c.path;
    EXPECT_EQ(p.folder, c.folder) << c.path;
    EXPECT_EQ(p.stem, c.stem) << c.path;
    EXPECT_EQ(p.extension, c.extension) << c.path;
  }
}

// %1 is the whole path, put in quotes if it holds a space, unless the template already quotes it.
// %9 is drive and folder with the closing backslash, so "%9%4.rot%5" for C:\x\p.jpg joins C:\x\,
// p, .rot and .jpg. Both %c and %C leave a literal %c in the line.
TEST(CodePlaceholders, CommandLines) {
  struct Case {
    std::string path, commandTemplate;
    bool ok;
    std::string line;
  } cases[] = {
      {"C:\\my pics\\a.jpg", "Nconvert -out bmp %1\r", true, "Nconvert -out bmp \"C:\\my pics\\a.jpg\""},
      {"C:\\pics\\a.jpg", "Nconvert -out bmp %1\r", true, "Nconvert -out bmp C:\\pics\\a.jpg"},
      {"C:\\my pics\\a.jpg", "view \"%1\"\r", true, "view \"C:\\my pics\\a.jpg\""},
      {"C:\\x\\p.jpg", "jpegtran -rot 270 %1 \"%9%4.rot%5\"\r", true,
       "jpegtran -rot 270 C:\\x\\p.jpg \"C:\\x\\p.rot.jpg\""},
      {"C:\\x\\p.jpg", "Ovcrc %1 \"%9%c-%4%5\"\r", true, "Ovcrc C:\\x\\p.jpg \"C:\\x\\%c-p.jpg\""},
      {"C:\\p.jpg", "t %2 [%3] %9 %C ; comment\r", true, "t C [] C:\\ %c ; comment"},
      {"C:\\p.jpg", "t %6\r", false, ""},
      {"C:\\p.jpg", "t %7\r", false, ""},
      {"C:\\p.jpg", "t %8\r", false, ""},
      {"C:\\p.jpg", "t %%\r", false, ""},
      {"C:\\p.jpg", "t %", false, ""},
  };
  for (const Case& c : cases) {
    PathParts p;
    ASSERT_TRUE(splitPathParts(c.path, p));
    std::string line;
    ASSERT_EQ(expandCommandLine(c.commandTemplate, p, line), c.ok) << c.commandTemplate;
    if (c.ok) {
      EXPECT_EQ(line, c.line) << c.commandTemplate;
    }
  }
}

TEST(CodeProgram, StartsWithTheExpandedLineOrIsRefused) {
  platform::FakeClock clock{1000};
  platform::FakeProcesses processes(clock);
  platform::FakeCodePages codePages;
  // The UTF-8 bytes C3 A9 of the name must reach the process as the one UTF-16 unit 00E9.
  EXPECT_NE(startCodeProgram("Ovcrc %1 %9%c%5\r", "C:\\d\\\xc3\xa9t\xc3\xa9.txt", processes, codePages), nullptr);
  ASSERT_EQ(processes.started().size(), 1u);
  EXPECT_EQ(processes.started()[0].wideCommandLine, u"Ovcrc C:\\d\\\u00e9t\u00e9.txt C:\\d\\%c.txt");
  // "p " and 254 letters make 256 characters, which is refused.
  EXPECT_EQ(startCodeProgram("p " + std::string(254, 'a') + "\r", "C:\\d\\f", processes, codePages), nullptr);
  EXPECT_EQ(startCodeProgram("p %6\r", "C:\\d\\f", processes, codePages), nullptr);
  EXPECT_EQ(startCodeProgram("p %1\r", "\\\\srv\\f", processes, codePages), nullptr);
  processes.failStarts();
  EXPECT_EQ(startCodeProgram("p\r", "C:\\d\\f", processes, codePages), nullptr);
  // Only the first call left an entry: neither a refused line nor a failed start adds one.
  EXPECT_EQ(processes.started().size(), 1u);
}

TEST(CodeProgram, OptionField) {
  struct Case {
    std::string fields;
    bool ok;
    CodeOption option;
    // Index of the first byte after the comma: 2 for "e,app", 5 for "exec,app".
    size_t rest;
  } cases[] = {{"e,app\r", true, CodeOption::Wait, 2},  {"exec,app\r", true, CodeOption::Wait, 5},
               {"X,app\r", true, CodeOption::NoWait, 2}, {"format,tb4,spc\r", true, CodeOption::Format, 7},
               {"e app\r", false, CodeOption::Wait, 0},  {std::string(40, 'e') + ",app\r", false, CodeOption::Wait, 0}};
  for (const Case& c : cases) {
    CodeOption option;
    size_t rest = 0;
    ASSERT_EQ(readCodeOption(c.fields, option, rest), c.ok) << c.fields;
    if (!c.ok) continue;
    EXPECT_EQ(option, c.option) << c.fields;
    EXPECT_EQ(rest, c.rest) << c.fields;
  }
}

// The limit is 5000 ms and inclusive: from 1000, tick 6000 is in time and 6001 is late. From
// 0xFFFFF000 the deadline wraps to 0x388; at 0xFFFFFFFF only 4095 ms have gone, yet a plain now >
// deadline would already report it passed.
TEST(CodeProgram, DeadlineAcrossTheTickWrap) {
  struct Case {
    uint32_t start, now;
    bool passed;
  } cases[] = {
      {1000, 6000, false},        {1000, 6001, true},
      {0xEFFFFFFF, 0xF0001387, false}, {0xEFFFFFFF, 0xF0001388, true},
      {0xFFFFF000, 0xFFFFFFFF, false},  // the deadline lies past the wrap
      {0xFFFFF000, 0x00000388, false},  {0xFFFFF000, 0x00000389, true},
  };
  for (const Case& c : cases) EXPECT_EQ(codeDeadlinePassed(c.start, c.now), c.passed) << std::hex << c.start << " " << c.now;
}

TEST(CodeProgram, AnswersByExitCodeAndDeadline) {
  platform::FakeClock clock{1000};
  platform::FakeProcesses processes(clock);
  struct Case {
    const char* what;
    bool wait;
    uint32_t exitCode;   // set after the first check
    uint32_t advance;    // milliseconds before the second check
    char second;         // answer of the second check
  } cases[] = {
      {"ends with 0", true, 0, 10, 'u'},
      {"ends with 3", true, 3, 10, 'k'},
      {"still running after 5 seconds", true, platform::kStillActive, 5001, 'k'},
      {"still running within 5 seconds", true, platform::kStillActive, 4000, 0},
  };
  for (const Case& c : cases) {
    auto process = processes.startWide(u"p");
    // The process is moved into the child below, so its table entry is reached by id afterwards.
    const uint32_t id = processes.started().back().processId;
    ChildWait child;
    // The clock runs on from row to row, so each wait is measured from a fresh start tick.
    child.start(std::move(process), clock.tickCount(), c.wait);
    EXPECT_EQ(child.step(clock.tickCount()), 0) << c.what;
    processes.entry(id).exitCode = c.exitCode;
    clock.advance(c.advance);
    EXPECT_EQ(child.step(clock.tickCount()), c.second) << c.what;
    // An overdue program is left running; only the waiting for it ends.
    EXPECT_FALSE(processes.entry(id).terminated) << c.what;
  }
  ChildWait noWait;
  noWait.start(processes.startWide(u"p"), clock.tickCount(), false);
  // Without waiting, the first step already answers, where a waiting child still returns 0.
  EXPECT_EQ(noWait.step(clock.tickCount()), 'k');
}

// A delay of n answers on step n + 1, and an empty number counts as 0. A whole word such as
// "Untag" answers with its lower-case first letter.
TEST(SlideShow, DelaysAndRefusals) {
  struct Case {
    std::string fields;
    bool ctrlY;
    bool ok;
    int ticks;  // steps until the answer
    char answer;
  } cases[] = {
      {"k,1\r", true, true, 2, 'k'},
      {"u,20\r", true, true, 21, 'u'},
      {"Untag,3 ; comment\r", true, true, 4, 'u'},
      {"k,\r", true, true, 1, 'k'},
      {"k,1\r", false, false, 0, 0},
      {"k,1234567890\r", true, false, 0, 0},
      {"k 1\r", true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SlideShow show;
    ASSERT_EQ(acceptSlideCommand(c.fields, c.ctrlY, show), c.ok) << c.fields;
    if (!c.ok) continue;
    // Counting from 1 includes the answering step: for "k,1" the first step returns 0 and the
    // second 'k', giving 2.
    int ticks = 1;
    char answer;
    while ((answer = slideStep(show)) == 0) ++ticks;
    EXPECT_EQ(ticks, c.ticks) << c.fields;
    EXPECT_EQ(answer, c.answer) << c.fields;
  }
}

}  // namespace
}  // namespace ovra::viewer::transform
