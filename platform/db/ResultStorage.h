#pragma once

// Where a result keeps its rows: the row index and the packed cells, both in pieces
// that never move, so that a growing result never copies what it already holds and
// a pointer to a row's cells stays valid while the result lives.

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

namespace lv {

struct ResultRow
{
    qint64 rowid;
    const char* cells; // the row's packed cells in the arena
};

// The rows in order, in blocks of a fixed number of rows: a growing result adds a
// block and never copies the rows it already holds (only the first block grows by
// doubling, so that a small result stays small).
class ResultRowIndex
{
public:
    using Row = ResultRow;
    static constexpr int BlockShift = 12;
    static constexpr size_t BlockRows = size_t(1) << BlockShift;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Row& operator[](size_t i) { return m_blocks[i >> BlockShift][i & (BlockRows - 1)]; }
    const Row& operator[](size_t i) const { return m_blocks[i >> BlockShift][i & (BlockRows - 1)]; }
    void push_back(Row row);
    void insert(size_t at, Row row); // before row `at`; at == size() appends
    void erase(size_t at);
    qsizetype bytes() const; // what the index has allocated

private:
    std::vector<std::unique_ptr<Row[]>> m_blocks;
    size_t m_size = 0;
    size_t m_firstCapacity = 0; // rows that the first block has room for
};

// Packed cells: a tag byte, then 8 bytes of number or a 4-byte length and the bytes.
// Cells live in chunks that never move, so a row's pointer stays valid while the
// result lives; a row too large for a chunk gets a chunk of its own.
class CellArena
{
public:
    static constexpr qsizetype FirstChunk = 4096;
    static constexpr qsizetype LargestChunk = 64 * 1024;

    char* grow(qsizetype n); // room for n bytes that stay where they are
    qsizetype bytes() const { return m_bytes + qsizetype(m_chunks.capacity() * sizeof(m_chunks[0])); }

private:
    std::vector<std::unique_ptr<char[]>> m_chunks;
    qsizetype m_bytes = 0; // allocated over all chunks
    char* m_at = nullptr;  // the free room of the chunk being filled
    char* m_end = nullptr;
};

} // namespace lv
