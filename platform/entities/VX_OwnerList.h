#pragma once
// VX_OwnerList: an ordered list of owned objects (std::unique_ptr<T>) that keeps up to N of them
// without a heap block of its own; past N it grows on the heap like a vector. The subpaths of a
// path and the nodes of a subpath are held this way: most paths of a large imported drawing are
// single lines (one subpath of two nodes), and a vector's block would cost each of them two more
// heap blocks. Same size as a vector for N of 1 or 2. The objects themselves stay where they
// are when the list changes (only their pointers move). Iterators are plain pointers to the
// elements and, as with a vector, go stale when the list changes size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T, std::size_t N> class VX_OwnerList
{
public:
    using Element = std::unique_ptr<T>;
    using iterator = Element*;
    using const_iterator = const Element*;

    VX_OwnerList() = default;
    VX_OwnerList(const VX_OwnerList&) = delete;
    VX_OwnerList& operator=(const VX_OwnerList&) = delete;
    VX_OwnerList(VX_OwnerList&& other) noexcept { Take(other); }
    VX_OwnerList& operator=(VX_OwnerList&& other) noexcept
    {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    VX_OwnerList& operator=(std::vector<Element>&& elements)
    {
        VX_OwnerList list;
        list.reserve(elements.size());
        for (Element& e : elements)
            list.push_back(std::move(e));
        elements.clear();
        return *this = std::move(list);
    }
    ~VX_OwnerList() { Free(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Element* data() { return OnHeap() ? m_store.heap : Inline(); }
    const Element* data() const { return OnHeap() ? m_store.heap : Inline(); }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    std::reverse_iterator<iterator> rbegin() { return std::reverse_iterator<iterator>(end()); }
    std::reverse_iterator<iterator> rend() { return std::reverse_iterator<iterator>(begin()); }
    std::reverse_iterator<const_iterator> rbegin() const
    {
        return std::reverse_iterator<const_iterator>(end());
    }
    std::reverse_iterator<const_iterator> rend() const
    {
        return std::reverse_iterator<const_iterator>(begin());
    }
    Element& operator[](std::size_t i) { return data()[i]; }
    const Element& operator[](std::size_t i) const { return data()[i]; }
    Element& front() { return data()[0]; }
    const Element& front() const { return data()[0]; }
    Element& back() { return data()[m_size - 1]; }
    const Element& back() const { return data()[m_size - 1]; }

    void reserve(std::size_t n)
    {
        if (n > m_capacity)
            Grow(n);
    }
    void push_back(Element&& e)
    {
        if (m_size == m_capacity)
            Grow(std::max<std::size_t>(2 * std::size_t{m_capacity}, 4));
        ::new (static_cast<void*>(data() + m_size)) Element(std::move(e));
        ++m_size;
    }
    iterator insert(const_iterator at, Element&& e)
    {
        const std::ptrdiff_t i = at - begin();
        push_back(std::move(e));
        std::rotate(begin() + i, end() - 1, end());
        return begin() + i;
    }
    iterator erase(const_iterator at)
    {
        const std::ptrdiff_t i = at - begin();
        std::move(begin() + i + 1, end(), begin() + i);
        std::destroy_at(data() + m_size - 1);
        --m_size;
        return begin() + i;
    }
    void clear()
    {
        std::destroy(begin(), end());
        m_size = 0;
    }

private:
    static_assert(N >= 1 && N * sizeof(Element) >= sizeof(Element*),
                  "the inline places hold the heap pointer");

    bool OnHeap() const { return m_capacity > N; }
    Element* Inline() { return std::launder(reinterpret_cast<Element*>(m_store.places)); }
    const Element* Inline() const { return std::launder(reinterpret_cast<const Element*>(m_store.places)); }

    void Grow(std::size_t n)
    {
        auto* block = static_cast<Element*>(::operator new(n * sizeof(Element)));
        Element* old = data();
        std::uninitialized_move(old, old + m_size, block);
        std::destroy(old, old + m_size);
        if (OnHeap())
            ::operator delete(old);
        m_store.heap = block;
        m_capacity = static_cast<std::uint32_t>(n);
    }
    void Free()
    {
        clear();
        if (OnHeap())
            ::operator delete(m_store.heap);
        m_capacity = N;
    }
    /// Takes other's elements (this list empty, on its inline places); other is left empty.
    void Take(VX_OwnerList& other)
    {
        if (other.OnHeap()) {
            m_store.heap = other.m_store.heap;
            m_capacity = other.m_capacity;
            m_size = other.m_size;
            other.m_capacity = N;
            other.m_size = 0;
            return;
        }
        std::uninitialized_move(other.begin(), other.end(), Inline());
        m_size = other.m_size;
        other.clear();
    }

    union Store {
        alignas(Element) unsigned char places[N * sizeof(Element)];
        Element* heap;
    } m_store;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = N;
};
