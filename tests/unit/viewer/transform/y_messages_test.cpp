// The texts a Y command answers ZTree with are the system's own, shown to the user by ZTree: each
// one is typed here as it must reach zbar.dat, byte for byte, with the letter written with it.

#include "viewer/transform/y_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ovra::viewer::transform {
namespace {

struct ExpectedMessage {
  YMessage id;
  char letter;
  const char* text;
};

const ExpectedMessage kExpected[] = {
    {YMessage::BaseComma, 's', "Base command requires comma separator"},
    {YMessage::NotRecognized, 's', "Command is not recognized by Ovra"},
    {YMessage::QsearSyntax, 's', "Qsear syntax, Ex: Qsear,t,y,argument,"},
    {YMessage::QreplSyntax, 's', R"(Qrepl syntax, Ex: Qrepl,y,\tstring, string,)"},
    {YMessage::OutputFileError, 's', "Output File Error"},
    {YMessage::SortType, 's', R"(Sort type has to be "a" or "b".)"},
    {YMessage::QsortTextSyntax, 's', "Qsort syntax, Ex: Qsort,a,a1,17,80 (y only)"},
    {YMessage::QsortBinarySyntax, 's', "Qsort syntax, Ex: Qsort,b,a0,128,8 (y only)"},
    {YMessage::QspliSyntax, 's', "Qspli syntax, Ex: Qspli,a,1370,out:00:.txt (y only)"},
    {YMessage::QoutpSyntax, 's', R"(Qoutp syntax, Ex: Qoutp,t.t , <?> , C:\etc (y only))"},
    {YMessage::QjoinSyntax, 's', "Qjoin syntax, Ex: Qjoin, (Ctrl-y only)"},
    {YMessage::QcodeSyntax, 's', "Qcode syntax, Ex: Qcode,e,app.exe -switches (no comments)"},
    {YMessage::QslidSyntax, 's', "Qslid syntax, Ex: Qslid,u,20 (Ctrl-y only)"},
    {YMessage::YcmndFile, 'e', "Ycmnd file, - Check file attributes"},
    {YMessage::NoOutputFile, 'e', R"(There is no current "output file" set!)"},
    {YMessage::FileError, 'e', "File Error"},
};

TEST(YMessages, EveryTextAndLetterAsZTreeMustReceiveThem) {
  // Every message of the product is in this list: a new one must be typed here too.
  ASSERT_EQ(std::size(kExpected), size_t(YMessage::Count) - 1);
  for (const ExpectedMessage& m : kExpected) {
    const YMessageRow& row = messageRow(m.id);
    SCOPED_TRACE(m.text);
    EXPECT_EQ(row.id, m.id);
    EXPECT_EQ(row.letter, uint8_t(m.letter));
    EXPECT_EQ(std::string(row.text), std::string(m.text));  // byte for byte, up to the NUL
  }
  EXPECT_STREQ(messageRow(YMessage::None).text, "");
}

}  // namespace
}  // namespace ovra::viewer::transform
