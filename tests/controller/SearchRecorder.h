#pragma once

#include "controller/search/SearchJob.h"

#include <string>
#include <utility>
#include <vector>

namespace Dazorez {
namespace Testing {

// Keeps what a search job tells the user, in order.
class SearchRecorder : public Search::SearchReporter
{
public:
    void error(const std::string& text) override { errors.push_back(text); }
    void progress(int current, int total) override { progress_.emplace_back(current, total); }
    void failure(const std::string& text) override { failures.push_back(text); }

    std::vector<std::string> errors;
    std::vector<std::pair<int, int>> progress_;
    std::vector<std::string> failures;
};

} // namespace Testing
} // namespace Dazorez
