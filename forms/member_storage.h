#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

namespace nirb::forms {

// Memory for the members of a control array, handed out in order from blocks that grow as the array does.
// The members only ever go all together, and then the blocks are kept and handed out again from the
// first: opening one large unit after another reuses the memory the last one had, instead of giving it
// back to the system and asking for fresh pages (each of which costs microseconds on first touch). What is
// kept is what the last members needed: a small unit after a large one gives the rest back when it goes.
//
// Written here because the standard's memory resources either give their blocks back when rewound
// (std::pmr::monotonic_buffer_resource) or hand out single objects from size classes
// (std::pmr::unsynchronized_pool_resource), which would scatter a row's controls again.
class MemberStorage {
public:
    explicit MemberStorage(std::size_t firstBlockSize) : m_nextBlockSize(firstBlockSize) {}
    Q_DISABLE_COPY_MOVE(MemberStorage)

    // Room for one object of size bytes, aligned to alignment (at most that of std::max_align_t).
    void* allocate(std::size_t size, std::size_t alignment);
    // The object at object, of size bytes, was the last one handed out and has been destroyed: its room is
    // handed out again next. A row removed from the end of an array and added again then takes the same
    // room, however often that happens.
    void releaseLast(void* object, std::size_t size) noexcept;
    // Every object in the blocks has been destroyed: the blocks are handed out again from the start. Blocks
    // that the objects since the last rewind did not reach are given back.
    void rewind() noexcept;
    // Bytes held in blocks, used or not.
    std::size_t capacity() const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };
    static constexpr std::size_t kLargestBlock = std::size_t(1) << 20;

    std::vector<Block> m_blocks;
    std::size_t m_current = 0; // the block being handed out
    std::size_t m_used = 0;    // bytes handed out of it
    std::size_t m_nextBlockSize;
};

} // namespace nirb::forms
