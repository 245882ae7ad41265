/*
 * Joins the operation, ": " and the problem into one message and throws it as
 * std::invalid_argument.
 */
#include "core/model/errors.h"

#include <stdexcept>
#include <string>

namespace core {

void raiseInvalidArgument(std::string_view operation, std::string_view problem)
{
    std::string text;
    text.reserve(operation.size() + 2 + problem.size());
    text.append(operation).append(": ").append(problem);
    throw std::invalid_argument(text);
}

}  // namespace core
