#pragma once
// An ordered list of filters to run one after the other; it does not own them, and one filter
// may stand in it several times.

#include <vector>

class CPixelFilter;

class CPixelFilterChain
{
public:
    void Add(CPixelFilter* filter) { m_filters.push_back(filter); }
    const std::vector<CPixelFilter*>& Filters() const { return m_filters; }
    bool IsEmpty() const { return m_filters.empty(); }

private:
    std::vector<CPixelFilter*> m_filters;
};
