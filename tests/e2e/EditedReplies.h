#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "TmuxSession.h"

namespace davururi {

inline constexpr int LITRES_PROMPT_ROW = 2;
inline constexpr std::string_view CONFIRMATION_QUESTION = "Is this correct? (y or n)";

// One step of editing the litres reply: the keys pressed, then the reply's row and the cursor's
// column.
struct EditStep {
    std::vector<std::string> keys;
    std::string row;
    int cursorColumn;
};

// Edits the litres reply step by step, each seen through before the next (a lone Escape is
// told from the start of a key's sequence only by the pause after it), then gives the other two
// replies: the echo of all three follows, with the confirmation's prompt. The same for every
// console; only the keys a console passes on differ.
inline void expectEditedRepliesEchoed(TmuxSession& session, const std::vector<EditStep>& steps) {
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    for (const EditStep& step : steps) {
        session.sendKeys(step.keys);
        const bool shown = session.waitFor([&] {
            const CursorState at = session.cursor();
            return session.row(LITRES_PROMPT_ROW) == step.row && at.column == step.cursorColumn &&
                   at.visible;
        });
        ASSERT_TRUE(shown) << "after " << testing::PrintToString(step.keys) << "\n"
                           << session.dump();
    }
    session.sendKeys({"Enter", "100", "Enter", "14.53", "Enter"});

    const std::vector<std::string> golden = {
        std::string(LITRES_QUESTION),
        "? 5.275",
        "",
        std::string(KILOMETERS_QUESTION),
        "? 100",
        "",
        std::string(COST_QUESTION),
        "? 14.53",
        "You have entered:",
        "",
        "",
        placed({{1, "Litres = "}, {20, "  5.28"}}),  // 5.275 is stored just above the halfway
        placed({{1, "Kilometers = "}, {20, "100.00"}}),
        placed({{1, "Cost ="}, {20, "$14.53"}}),
        "",
        std::string(CONFIRMATION_QUESTION),
        "?",
    };
    ASSERT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();
}

}  // namespace davururi
