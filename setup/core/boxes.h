#pragma once

#include <string>

// The installer's message boxes as its logic sees them. The window side shows them; tests
// answer them from a script.

enum class BoxIcon { None, Information, Exclamation, Question, Stop };

enum class BoxButtons { Ok, YesNoCancel };

enum class BoxAnswer { Ok, Cancel, Yes, No };

struct Box {
    std::string text;
    std::string caption;
    BoxIcon icon = BoxIcon::Information;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer defaultAnswer = BoxAnswer::Ok;
    // False for the program-group client's boxes, which have no owner window.
    bool ownedByDialog = true;
};

class BoxSink {
public:
    virtual ~BoxSink() = default;
    virtual BoxAnswer Show(const Box& box) = 0;
};

// printf formatting into a string of whatever length the result needs.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
