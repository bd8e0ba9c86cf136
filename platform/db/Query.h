#pragma once

#include "db/DataSet.h"

#include <QStringList>
#include <QVariant>

namespace lv {

class Query;

// A statement kept as text lines, joined by line breaks when it runs.
// Changing the lines closes the query.
class SqlLines
{
public:
    explicit SqlLines(Query* owner) : m_owner(owner) {}
    void clear();
    void add(const QString& line);
    void setText(const QString& text);
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    int count() const { return int(m_lines.size()); }
    const QString& operator[](int index) const { return m_lines.at(index); }
    const QStringList& lines() const { return m_lines; }

private:
    void changed();
    Query* m_owner;
    QStringList m_lines;
};

// The parameters that a statement's text holds. Outside a literal in single,
// double or back quotes, a colon and a name mark a parameter; two colons stand
// for one colon.
struct ParameterScan
{
    QString sql;       // the text for the engine: parameters as ?1, ?2..., "::" as ":"
    QStringList names; // the name of each ?N, in order (a name may repeat)
};
ParameterScan scanParameters(const QString& text);

class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    SqlLines& sql() { return m_sql; }
    const SqlLines& sql() const { return m_sql; }

    // Asks for an updatable result. A statement over one table whose columns are
    // plain columns of it is live; anything else gives a read-only result.
    bool requestLive() const { return m_requestLive; }
    void setRequestLive(bool live) { m_requestLive = live; }

    // The parameter names of the current statement, each once, in order.
    QStringList paramNames() const;
    // Binds a value (text for the field search) to the parameter of that name
    // (case-insensitive). Values stay across changes of the statement's text.
    void setParamValue(const QString& name, const QVariant& value);
    QVariant paramValue(const QString& name) const;
    void clearParamValues();

    // Runs a statement that yields no rows; returns the number of rows changed.
    int execSql();
    // Rows changed by the last statement that open or execSql ran.
    int rowsAffected() const { return m_rowsAffected; }

protected:
    OpenRequest openRequest() override;
    void statementRan(int rowsChanged) override { m_rowsAffected = rowsChanged; }

private:
    friend class SqlLines;
    SqlLines m_sql{this};
    bool m_requestLive = false;
    QVariantHash m_params; // keyed by lower-case name
    int m_rowsAffected = 0;
};

} // namespace lv
