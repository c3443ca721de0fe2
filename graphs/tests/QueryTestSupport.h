#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "graphs/QueryHelpers.h"

namespace vuna::test {

// The find tests' window fixture with a fresh configuration root, and helpers to fill it.
class QueryTest : public FindWindowTest {
protected:
    CIQuerySetting AddUserQuery(const char16_t* name,
                                std::initializer_list<const char16_t*> expressions = {}) {
        CIQuerySetting query(Config().get()->AddNewQuery(), false);
        query.setName(name);
        for (const char16_t* text : expressions) {
            CISearchExpression e(query.get()->AddNewSearchExpression(), false);
            e.setExpression(text);
        }
        return query;
    }
    static std::u16string Uid(const CIQuerySetting& q) { return q.get() && q.getUid() ? q.getUid() : u""; }
    static std::u16string Name(const CIQuerySetting& q) { return q.get() && q.getName() ? q.getName() : u""; }
    static std::vector<std::u16string> ExpressionsOf(const CIQuerySetting& q) {
        std::vector<std::u16string> out;
        for (uint64_t i = 0; q.get() && i < q.getSearchExpressionCount(); ++i)
            out.emplace_back(q.getSearchExpressionAt(i).getExpression());
        return out;
    }
    std::vector<int32_t> UserIndexes() {
        std::vector<int32_t> out;
        for (uint64_t i = 0; i < Config().getQueryCount(); ++i)
            out.push_back(Config().getQuery(i).getIndex());
        return out;
    }
};

}  // namespace vuna::test
