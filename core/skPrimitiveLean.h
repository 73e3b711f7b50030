// Members that most drawing objects leave empty (linked IDs, connection
// points, children, the key), kept at the cost of one pointer while empty:
// a plan holds hundreds of thousands of objects.
#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A vector whose items live in a heap vector made at the first item and let go
// when it is emptied by clear. Iterators are pointers: valid until the next
// insertion or erasure, as with std::vector.
template <typename T>
class LeanVector
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    LeanVector() = default;
    LeanVector(LeanVector&&) noexcept = default;
    LeanVector& operator=(LeanVector&&) noexcept = default;

    bool empty() const { return !m_items || m_items->empty(); }
    size_type size() const { return m_items ? m_items->size() : 0; }

    iterator begin() { return m_items ? m_items->data() : nullptr; }
    iterator end() { return begin() + size(); }
    const_iterator begin() const { return m_items ? m_items->data() : nullptr; }
    const_iterator end() const { return begin() + size(); }

    T& operator[](size_type index) { return (*m_items)[index]; }
    const T& operator[](size_type index) const { return (*m_items)[index]; }
    T& at(size_type index) { return m_items ? m_items->at(index) : throw std::out_of_range("LeanVector::at"); }
    const T& at(size_type index) const
    {
        return m_items ? m_items->at(index) : throw std::out_of_range("LeanVector::at");
    }
    T& front() { return m_items->front(); }
    const T& front() const { return m_items->front(); }
    T& back() { return m_items->back(); }
    const T& back() const { return m_items->back(); }

    void push_back(T&& item) { Items().push_back(std::move(item)); }
    void push_back(const T& item) { Items().push_back(item); }
    template <typename... Args>
    T& emplace_back(Args&&... args)
    {
        return Items().emplace_back(std::forward<Args>(args)...);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        if (first == last)
            return begin() + (first - begin());
        const auto at = m_items->erase(m_items->begin() + (first - begin()), m_items->begin() + (last - begin()));
        return m_items->data() + (at - m_items->begin());
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    void clear() { m_items.reset(); }

    friend bool operator==(const LeanVector& a, const std::vector<T>& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::vector<T>& Items()
    {
        if (!m_items)
            m_items = std::make_unique<std::vector<T>>();
        return *m_items;
    }

    std::unique_ptr<std::vector<T>> m_items;
};

// A text that is mostly empty: held on the heap only when it is not.
class LeanText
{
public:
    LeanText() = default;
    LeanText& operator=(const QString& text)
    {
        m_text = text.isEmpty() ? nullptr : std::make_unique<QString>(text);
        return *this;
    }

    bool isEmpty() const { return !m_text; }
    operator const QString&() const { return m_text ? *m_text : Empty(); }

private:
    static const QString& Empty()
    {
        static const QString empty;
        return empty;
    }

    std::unique_ptr<QString> m_text;
};
