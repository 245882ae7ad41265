#pragma once

// What every refused import must look like, for the plug-in tests.

#include "core/document/format_plugin.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// A refusal of the import with exactly this sentence, and nothing read kept.
inline void expectImportRefused(const core::ImportResult& result, const std::string& message)
{
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    EXPECT_EQ(result.refusalKind, core::RefusalKind::ImportRefused);
    EXPECT_EQ(result.message, message);
    EXPECT_TRUE(result.structures.empty());
}

}  // namespace test_support
