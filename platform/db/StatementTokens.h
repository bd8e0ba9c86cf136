#pragma once

// The words, names, literals and marks of a statement, as far as the engine needs to
// see them: which table files it names, whether it creates a table, whether its result
// can be live.

#include <QString>

#include <vector>

namespace lv {

struct SqlToken
{
    enum Kind { Word, Quoted, String, Number, Param, Punct };
    Kind kind;
    int begin; // offset in the text
    int end;
    QString text; // identifier without its quotes; upper-case for words when compared
};
std::vector<SqlToken> tokenizeSql(const QString& sql);

// Whether the token is the word `w` (in any case), or the mark `p`.
bool isWord(const SqlToken& t, const char* w);
bool isPunct(const SqlToken& t, const char* p);

// The name as a quoted identifier: "name", with its own quotes doubled.
QString quoteIdent(const QString& name);

} // namespace lv
