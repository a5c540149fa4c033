#pragma once

#include <cstdint>
#include <string_view>

#include "io/Sleeper.h"
#include "screen/ConsoleWriter.h"

namespace davururi {

// How long each framing screen is held, in passes of the counted pause.
inline constexpr float TITLE_SCREEN_PAUSE = 150000.0f;
inline constexpr float INTRO_SCREEN_PAUSE = 170000.0f;
inline constexpr float FEEDBACK_NOTICE_PAUSE = 125000.0f;

// The credit block. Its positions are fixed by the screens; every text ends within column 80.
// The label is spaced out like the title line "D A V U R U R I" and is 19 characters wide.
inline constexpr std::int16_t CREDIT_LABEL_COLUMN = 32;
inline constexpr std::string_view CREDIT_LABEL = "W R I T T E N   B Y";
inline constexpr std::int16_t AUTHOR_NAME_COLUMN = 37;
inline constexpr std::string_view AUTHOR_NAME = "The Davururi authors";
inline constexpr std::int16_t TITLE_RIGHTS_COLUMN = 18;
inline constexpr std::int16_t INTRO_CREDIT_COLUMN = 12;
inline constexpr std::string_view AUTHOR_AND_PLACE_LINE =
    "Written by the Davururi authors, distributed as free software";
inline constexpr std::string_view RIGHTS_NOTICE =
    "Copyright (c) the Davururi authors. MIT License.";

// The title screen, written on the screen the run has just cleared; then its pause.
void showTitleScreen(ConsoleWriter& writer, Sleeper& sleeper);
// What the program computes, with the credit block; then its pause.
void showIntroScreen(ConsoleWriter& writer, Sleeper& sleeper);
// The invitation to send comments, at the opening and again at the closing; then its pause.
void showFeedbackNotice(ConsoleWriter& writer, Sleeper& sleeper);

}  // namespace davururi
