// The owner list keeps its objects in order and in place through inserts, erases, growth past its
// inline places and moves, and frees each object once.
#include "VX_OwnerList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The constructor raises the shared counter and the destructor lowers it, so the counter tells how
// many objects exist: a leak leaves it too high, a double free too low. It is held by reference
// and must outlive the objects.
struct Counted
{
    explicit Counted(int v, int& alive) : m_value(v), m_alive(alive) { ++m_alive; }
    ~Counted() { --m_alive; }
    int m_value;
    int& m_alive;
};

template <class List> std::vector<int> Values(const List& list)
{
    std::vector<int> out;
    for (const auto& e : list)
        out.push_back(e->m_value);
    return out;
}

} // namespace

TEST(VX_OwnerList, EditsKeepOrderAndObjectsInPlace)
{
    int alive = 0;
    {
        VX_OwnerList<Counted, 2> list;
        list.push_back(std::make_unique<Counted>(1, alive));
        list.push_back(std::make_unique<Counted>(3, alive));
        // Taken before the list grows past its two inline places, so the later comparison shows
        // that the object itself did not move.
        Counted* three = list[1].get();
        // Past the inline places: the objects stay where they are, only their pointers move.
        list.insert(list.begin() + 1, std::make_unique<Counted>(2, alive));
        list.insert(list.end(), std::make_unique<Counted>(5, alive));
        // The list reads 1, 2, 3, 5 here, so index 3 puts the 4 before the 5. Each position is
        // taken from a fresh begin(), since an earlier insert may have moved the storage.
        list.insert(list.begin() + 3, std::make_unique<Counted>(4, alive));
        list.insert(list.begin(), std::make_unique<Counted>(0, alive));
        EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(list[3].get(), three);
        EXPECT_EQ(alive, 6);

        // Moving the pointer out leaves an empty place, so the erase that follows frees nothing.
        // Of the six objects only the 0 is freed by the second erase: four stay listed and one is
        // held by taken.
        std::unique_ptr<Counted> taken = std::move(list[3]);
        list.erase(list.begin() + 3);
        EXPECT_EQ(taken.get(), three);
        list.erase(list.begin());
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 4, 5}));
        EXPECT_EQ(alive, 5);
        EXPECT_EQ(list.front()->m_value, 1);
        EXPECT_EQ(list.back()->m_value, 5);
        std::vector<int> reversed;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            reversed.push_back((*it)->m_value);
        EXPECT_EQ(reversed, (std::vector<int>{5, 4, 2, 1}));
    }
    EXPECT_EQ(alive, 0);
}

TEST(VX_OwnerList, MovesAndAssignmentsHandOverTheObjects)
{
    int alive = 0;
    // With two inline places these sizes cover empty, partly filled, exactly full, one past and
    // well past.
    for (int n : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(n);
        {
            std::vector<std::unique_ptr<Counted>> source;
            for (int i = 0; i < n; ++i)
                source.push_back(std::make_unique<Counted>(i, alive));
            const Counted* first = n > 0 ? source.front().get() : nullptr;
            VX_OwnerList<Counted, 2> a;
            a.push_back(std::make_unique<Counted>(99, alive)); // replaced by the assignment
            a = std::move(source);
            ASSERT_EQ(a.size(), static_cast<std::size_t>(n));
            // A count of n also shows that the assignment freed the 99.
            EXPECT_EQ(alive, n);
            if (n > 0) {
                EXPECT_EQ(a[0].get(), first);
            }

            VX_OwnerList<Counted, 2> b(std::move(a));
            EXPECT_TRUE(a.empty());
            VX_OwnerList<Counted, 2> c;
            c.push_back(std::make_unique<Counted>(98, alive));
            c = std::move(b);
            EXPECT_TRUE(b.empty());
            std::vector<int> expected;
            for (int i = 0; i < n; ++i)
                expected.push_back(i);
            EXPECT_EQ(Values(c), expected);
            EXPECT_EQ(alive, n);
            a.push_back(std::make_unique<Counted>(7, alive)); // a moved-from list is usable
            EXPECT_EQ(Values(a), std::vector<int>{7});
            // Frees the n objects handed over twice, leaving only the 7 in the reused list.
            c.clear();
            EXPECT_EQ(alive, 1);
        }
        EXPECT_EQ(alive, 0);
    }
}
