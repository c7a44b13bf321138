/*
 * Supplies the constant rows behind messageRow and refusal: the first finds a row by position, the
 * second takes the letter from it and passes the id on, so that the text can be looked up later.
 */
#include "viewer/transform/y_messages.h"

namespace ovra::viewer::transform {

// Rows stand in the enum's order, since messageRow indexes by the enum's number and does not look
// at id: NotRecognized is 2 and so is its row. With a row too few, the last one would have a null
// text.
const YMessageRow kYMessages[size_t(YMessage::Count)] = {
    {YMessage::None, 0, ""},
    {YMessage::BaseComma, 's', "Base command requires comma separator"},
    {YMessage::NotRecognized, 's', "Command is not recognized by Ovra"},
    {YMessage::QsearSyntax, 's', "Qsear syntax, Ex: Qsear,t,y,argument,"},
    {YMessage::QreplSyntax, 's', "Qrepl syntax, Ex: Qrepl,y,\\tstring, string,"},
    {YMessage::OutputFileError, 's', "Output File Error"},
    {YMessage::SortType, 's', "Sort type has to be \"a\" or \"b\"."},
    {YMessage::QsortTextSyntax, 's', "Qsort syntax, Ex: Qsort,a,a1,17,80 (y only)"},
    {YMessage::QsortBinarySyntax, 's', "Qsort syntax, Ex: Qsort,b,a0,128,8 (y only)"},
    {YMessage::QspliSyntax, 's', "Qspli syntax, Ex: Qspli,a,1370,out:00:.txt (y only)"},
    {YMessage::QoutpSyntax, 's', "Qoutp syntax, Ex: Qoutp,t.t , <?> , C:\\etc (y only)"},
    {YMessage::QjoinSyntax, 's', "Qjoin syntax, Ex: Qjoin, (Ctrl-y only)"},
    {YMessage::QcodeSyntax, 's', "Qcode syntax, Ex: Qcode,e,app.exe -switches (no comments)"},
    {YMessage::QslidSyntax, 's', "Qslid syntax, Ex: Qslid,u,20 (Ctrl-y only)"},
    {YMessage::YcmndFile, 'e', "Ycmnd file, - Check file attributes"},
    {YMessage::NoOutputFile, 'e', "There is no current \"output file\" set!"},
    {YMessage::FileError, 'e', "File Error"},
};

}  // namespace ovra::viewer::transform
