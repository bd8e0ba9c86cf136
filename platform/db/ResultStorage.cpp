#include "db/ResultStorage.h"

#include <algorithm>

namespace lv {

char* CellArena::grow(qsizetype n)
{
    if (m_end - m_at >= n) {
        char* at = m_at;
        m_at += n;
        return at;
    }
    // Chunks double with the result up to the largest size, so that a small result
    // takes little and a large one wastes at most the tail of each chunk.
    const qsizetype chunk = std::clamp(m_bytes, FirstChunk, LargestChunk);
    if (n > chunk / 4) {
        // A row of its own: the chunk being filled keeps its free room for the next rows.
        m_chunks.emplace_back(new char[size_t(n)]);
        m_bytes += n;
        return m_chunks.back().get();
    }
    m_chunks.emplace_back(new char[size_t(chunk)]);
    m_bytes += chunk;
    m_at = m_chunks.back().get() + n;
    m_end = m_chunks.back().get() + chunk;
    return m_chunks.back().get();
}

void ResultRowIndex::push_back(Row row)
{
    const size_t block = m_size >> BlockShift;
    const size_t slot = m_size & (BlockRows - 1);
    if (block == 0 && slot == m_firstCapacity) {
        // The first block grows by doubling up to the block size: the only copy there
        // is, of at most one block.
        const size_t bigger = std::min(std::max<size_t>(m_firstCapacity * 2, 16), BlockRows);
        std::unique_ptr<Row[]> grown(new Row[bigger]);
        if (m_size)
            std::copy(m_blocks[0].get(), m_blocks[0].get() + m_size, grown.get());
        if (m_blocks.empty())
            m_blocks.push_back(std::move(grown));
        else
            m_blocks[0] = std::move(grown);
        m_firstCapacity = bigger;
    } else if (block > 0 && slot == 0 && block == m_blocks.size()) {
        m_blocks.emplace_back(new Row[BlockRows]);
    }
    (*this)[m_size++] = row;
}

void ResultRowIndex::insert(size_t at, Row row)
{
    if (at >= m_size) {
        push_back(row);
        return;
    }
    push_back(Row{});
    // Places at+1..size-1 take the rows before them, block by block from the end;
    // the first place of a block takes the last row of the block before.
    size_t j = m_size - 1; // the highest place still to fill
    while (j > at) {
        const size_t start = j & ~(BlockRows - 1);
        Row* const block = m_blocks[j >> BlockShift].get();
        const size_t lo = std::max(start, at + 1);
        std::copy_backward(block + (lo - start), block + (j - start), block + (j - start) + 1);
        block[lo - start] = (*this)[lo - 1];
        j = lo - 1;
    }
    (*this)[at] = row;
}

void ResultRowIndex::erase(size_t at)
{
    if (at >= m_size)
        return;
    // Places at..size-2 take the rows after them, block by block; the last place of a
    // block takes the first row of the block after.
    size_t j = at; // the lowest place still to fill
    while (j + 1 < m_size) {
        const size_t start = j & ~(BlockRows - 1);
        Row* const block = m_blocks[j >> BlockShift].get();
        const size_t hi = std::min(start + BlockRows - 1, m_size - 2);
        std::copy(block + (j + 1 - start), block + (hi + 1 - start), block + (j - start));
        block[hi - start] = (*this)[hi + 1];
        j = hi + 1;
    }
    --m_size;
    // A block left empty at the end is given back; the first block stays.
    if (m_blocks.size() > 1 && m_size <= (m_blocks.size() - 1) * BlockRows)
        m_blocks.pop_back();
}

qsizetype ResultRowIndex::bytes() const
{
    const size_t blocks = m_blocks.empty() ? 0 : m_firstCapacity + (m_blocks.size() - 1) * BlockRows;
    return qsizetype(blocks * sizeof(Row) + m_blocks.capacity() * sizeof(m_blocks[0]));
}

} // namespace lv
