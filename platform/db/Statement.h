#pragma once

#include <QByteArray>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace lv {

// A prepared statement that finalizes itself.
class Statement
{
public:
    Statement() = default;
    Statement(sqlite3* db, const QByteArray& sql); // raises the engine's error
    ~Statement();
    Statement& operator=(Statement&& other) noexcept;
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void bind(int index, const QVariant& value);
    // Steps once: true for a row, false when done; raises the engine's error.
    bool step();
    void reset();

private:
    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

} // namespace lv
