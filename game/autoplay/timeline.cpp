/*
 * Turns a finished record of samples, events and income counts into two JSON objects and one SVG
 * chart, without changing the record. The economy object gets its rates from the samples: two
 * running totals are read and their difference is divided by the time between them. The chart
 * settles its time span and step first and hands both to the grid and the income panel, so that
 * the two panels line up. Samples and events must stand in time order, since the totals, the waits
 * and the label spreading all walk them once from front to back.
 */
#include "game/autoplay/timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kWidth = 1400;
constexpr double kLeft = 80;
constexpr double kRight = 40;
constexpr double kTop = 270;  // the event labels stand above the plot, clear of the legend
constexpr double kPlotHeight = 470;
constexpr double kLabelGap = 13;  // a rotated label's line height
// The income panel under the balance, on the same time axis.
constexpr double kIncomeTop = kTop + kPlotHeight + 40;
constexpr double kIncomeHeight = 170;
// Comes to 1010: the income panel runs from 780 to 950, and the last 60 hold its clock figures at
// 968 and the time caption at 992.
constexpr double kHeight = kIncomeTop + kIncomeHeight + 60;

const char* Colour(Timeline::Kind kind) {
    switch (kind) {
        case Timeline::Kind::Opening:
            return "#1f6fb2";
        case Timeline::Kind::Hire:
            return "#2e9e4f";
        case Timeline::Kind::Upgrade:
            return "#d9861c";
        case Timeline::Kind::Tutorial:
            return "#8e44ad";
    }
    // Reached only by a value outside the four kinds; a new kind needs its own case here and in
    // KindName, and a place in the legend's list.
    return "#000000";
}

// The decimal sign follows the C locale, so the coordinates rely on it being a point: a comma
// would split one number into two. Text longer than the buffer is cut, not overrun.
std::string Number(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// m:ss, or h:mm:ss from the first hour on.
std::string Clock(double seconds) {
    // Rounded to whole seconds before the split, so that 59.6 reads 1:00 and not 0:60; 3725 reads
    // 1:02:05.
    const int whole = static_cast<int>(std::lround(seconds));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    }
    return text;
}

// Makes event names fit for SVG text. Each source character is looked at once, so the ampersand of
// an entity just added is not escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// 1, 2 or 5 times a power of ten, so that about `count` steps cover `range`.
double NiceStep(double range, int count) {
    // The floor of 1e-9 keeps the logarithm defined for an empty range. For a range of 100 and 8
    // steps the raw step is 12.5 and the power 10; 1 x 10 is too small, so the answer is 20.
    const double raw = std::max(range, 1e-9) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    // The factor 10 above already reaches the raw step by arithmetic; this covers a logarithm
    // rounded the wrong way.
    return 10 * power;
}

// Whole minutes a clock reads easily, so that at most `count` steps cover `range` seconds.
double ClockStep(double range, int count) {
    // The first step that fits wins, so the order must stay ascending. For 1500 seconds and 14
    // steps, 60 would give 25 and 120 gives 12.5, so the step is 120.
    for (double step : {10.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1200.0, 1800.0, 3600.0}) {
        if (range / step <= count) {
            return step;
        }
    }
    // Past the table the step is chosen in hours: 20 hours over 14 steps gives a raw 1.43, so a
    // line every 2 hours.
    return NiceStep(range / 3600, count) * 3600;
}

// A panel's grid and axis figures on the chart's time axis: a line and a clock at every time
// step, a line and a figure at every value step up to `ceiling`. It leaves the figures' group
// open for the panel's own captions.
std::string PanelGrid(double top, double height, double end, double timeStep, double ceiling,
                      double valueStep) {
    // Both scales divide by their ends, so end and ceiling must be above zero. SVG's y grows
    // downward, hence the value is taken off the panel's bottom edge.
    const double plotWidth = kWidth - kLeft - kRight;
    const auto x = [&](double time) { return kLeft + time / end * plotWidth; };
    const auto y = [&](double value) { return top + height - value / ceiling * height; };
    std::string svg = "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
    // The small allowance keeps the last line, which repeated adding could otherwise push just
    // past the end.
    for (double t = 0; t <= end + 1e-6; t += timeStep) {
        svg += "<line x1=\"" + Number(x(t), 1) + "\" y1=\"" + Number(top, 1) + "\" x2=\"" +
               Number(x(t), 1) + "\" y2=\"" + Number(top + height, 1) + "\"/>\n";
    }
    for (double v = 0; v <= ceiling + 1e-6; v += valueStep) {
        svg += "<line x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(y(v), 1) + "\" x2=\"" +
               Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(y(v), 1) + "\"/>\n";
    }
    svg += "</g>\n<g fill=\"#444444\">\n";
    for (double t = 0; t <= end + 1e-6; t += timeStep) {
        svg += "<text x=\"" + Number(x(t), 1) + "\" y=\"" + Number(top + height + 18, 1) +
               "\" text-anchor=\"middle\">" + Clock(t) + "</text>\n";
    }
    // Steps under 1 get one decimal; at a step of 0.5, whole figures would show the same number on
    // neighbouring lines.
    for (double v = 0; v <= ceiling + 1e-6; v += valueStep) {
        svg += "<text x=\"" + Number(kLeft - 8, 1) + "\" y=\"" + Number(y(v) + 4, 1) +
               "\" text-anchor=\"end\">" + Number(v, valueStep < 1 ? 1 : 0) + "</text>\n";
    }
    return svg;
}

// Money paid per second in each game minute, as a filled step line on the chart's time axis.
std::string IncomePanel(const std::vector<int>& perMinute, double end, double timeStep) {
    const double plotWidth = kWidth - kLeft - kRight;
    // Starting from 1 keeps the ceiling above zero when nobody has paid.
    double top = 1;
    for (int paid : perMinute) {
        top = std::max(top, paid / 60.0);
    }
    // A best minute of 750 is 12.5 per second: four steps give a raw 3.125, so the step is 5 and
    // the ceiling 15.
    const double step = NiceStep(top, 4);
    const double ceiling = std::ceil(top / step) * step;
    const auto x = [&](double time) { return kLeft + time / end * plotWidth; };
    const auto y = [&](double rate) {
        return kIncomeTop + kIncomeHeight - rate / ceiling * kIncomeHeight;
    };
    std::string svg = PanelGrid(kIncomeTop, kIncomeHeight, end, timeStep, ceiling, step);
    svg += "<text transform=\"translate(20 " + Number(kIncomeTop + kIncomeHeight / 2, 1) +
           ") rotate(-90)\" text-anchor=\"middle\">income $/s</text>\n";
    // The closing tag ends the figures' group that PanelGrid left open; without it the SVG is not
    // well formed.
    svg += "<text x=\"" + Number(kLeft + 6, 1) + "\" y=\"" + Number(kIncomeTop - 6, 1) +
           "\">what customers paid per second, minute by minute</text>\n</g>\n";
    svg += "<rect x=\"" + Number(kLeft, 1) + "\" y=\"" + Number(kIncomeTop, 1) + "\" width=\"" +
           Number(plotWidth, 1) + "\" height=\"" + Number(kIncomeHeight, 1) +
           "\" fill=\"none\" stroke=\"#888888\"/>\n";
    std::string points = Number(x(0), 1) + "," + Number(y(0), 1) + " ";
    // Each minute adds two points at one height, which makes the line step instead of slope.
    // Minute 2 spans 120 to 180 seconds, and both ends are held to the chart's end so that nothing
    // is drawn beyond the plot.
    for (std::size_t m = 0; m < perMinute.size(); ++m) {
        const double rate = perMinute[m] / 60.0;
        const double from = std::min(60.0 * static_cast<double>(m), end);
        const double to = std::min(from + 60, end);
        points += Number(x(from), 1) + "," + Number(y(rate), 1) + " " + Number(x(to), 1) + "," +
                  Number(y(rate), 1) + " ";
    }
    // Drops back to zero where the counted minutes stop, so the polygon closes along the base
    // line. With no minutes at all this is the starting point again, and the shape has no area.
    const double last = std::min(60.0 * static_cast<double>(perMinute.size()), end);
    points += Number(x(last), 1) + "," + Number(y(0), 1);
    svg +=
        "<polygon class=\"income\" fill=\"#2e9e4f\" fill-opacity=\"0.35\" stroke=\"#2e9e4f\" "
        "stroke-width=\"1.2\" points=\"" +
        points + "\"/>\n";
    return svg;
}

}  // namespace

// These words are both the "kind" values in the JSON and the legend's captions, so a changed word
// changes both.
const char* Timeline::KindName(Kind kind) {
    switch (kind) {
        case Kind::Opening:
            return "opening";
        case Kind::Hire:
            return "hire";
        case Kind::Upgrade:
            return "upgrade";
        case Kind::Tutorial:
            return "tutorial";
    }
    return "";
}

// Times are rounded to hundredths of a second. An event's price is left out here; EconomyJson
// carries it.
nlohmann::ordered_json Timeline::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Event& event : events) {
        list.push_back({{"time", std::round(event.time * 100) / 100},
                        {"kind", KindName(event.kind)},
                        {"what", event.what},
                        {"balance", event.balance}});
    }
    out["events"] = std::move(list);
    nlohmann::ordered_json samples = nlohmann::ordered_json::array();
    for (const Sample& sample : balance) {
        // Two bare numbers become a JSON array, while the pairs led by string keys above become an
        // object.
        samples.push_back({std::round(sample.time * 100) / 100, sample.balance});
    }
    out["balance"] = std::move(samples);
    return out;
}

// Reads the samples as a step function: the total of the last sample at or before the time, and 0
// before the first. With 50 paid at second 10 and 80 at second 20, second 15 gives 50. Stopping at
// the first later sample is right only while samples are in time order.
int Timeline::PaidBy(double time) const {
    int paid = 0;
    for (const Sample& sample : balance) {
        if (sample.time > time) {
            break;
        }
        paid = sample.paid;
    }
    return paid;
}

double Timeline::IncomeRate(double from, double to) const {
    // An opening at second 100 asks for the window from -80; held to 0, its income is divided by
    // the 100 seconds that were played, not by 180.
    from = std::max(from, 0.0);
    // An empty or reversed window gives 0 instead of a division by zero, as for an event on the
    // run's very last moment.
    if (to - from < 1e-6) {
        return 0;
    }
    return (PaidBy(to) - PaidBy(from)) / (to - from);
}

nlohmann::ordered_json Timeline::EconomyJson(double now) const {
    const auto rounded = [](double value) { return std::round(value * 100) / 100; };
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    int total = 0;
    nlohmann::ordered_json desks = nlohmann::ordered_json::object();
    for (const auto& [desk, paid] : paidAt) {
        desks[desk] = paid;
        total += paid;
    }
    out["paid"] = total;
    out["paidAt"] = std::move(desks);
    out["incomePerMinute"] = incomePerMinute;
    nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
    nlohmann::ordered_json around = nlohmann::ordered_json::array();
    // The first purchase's wait counts from time 0.
    double last = 0;
    for (const Event& event : events) {
        // Skipped before the wait's start moves, so a tutorial step does not split the wait
        // between two purchases.
        if (event.kind == Kind::Tutorial) {
            continue;
        }
        purchases.push_back({{"time", rounded(event.time)},
                             {"kind", KindName(event.kind)},
                             {"what", event.what},
                             {"price", event.price},
                             {"wait", rounded(event.time - last)}});
        // An upgrade ends a wait too, though it gets no entry in "around". An opening at 60, an
        // upgrade at 90 and a hire at 150 have waits of 60, 30 and 60.
        last = event.time;
        if (event.kind == Kind::Upgrade) {
            continue;
        }
        // A window cut short by the run's end is told over what there was of it.
        around.push_back(
            {{"time", rounded(event.time)},
             {"kind", KindName(event.kind)},
             {"what", event.what},
             {"before", rounded(IncomeRate(event.time - kAround, event.time))},
             {"after", rounded(IncomeRate(event.time, std::min(now, event.time + kAround)))}});
    }
    out["purchases"] = std::move(purchases);
    out["around"] = std::move(around);
    nlohmann::ordered_json tables = nlohmann::ordered_json::object();
    for (const TableSupply& table : supply) {
        tables[table.table] = {{"starved", rounded(table.starved)}, {"full", rounded(table.full)}};
    }
    out["supply"] = std::move(tables);
    return out;
}

std::string Timeline::ToSvg() const {
    // The least span of a minute and least height of 100 keep both scales' divisors above zero, so
    // an empty record still draws.
    double end = 60;
    int top = 100;
    for (const Sample& sample : balance) {
        end = std::max(end, sample.time);
        top = std::max(top, sample.balance);
    }
    for (const Event& event : events) {
        end = std::max(end, event.time);
    }
    // The end is then rounded up to a whole step so that the last grid line falls on the plot's
    // right edge: 1500 seconds at a step of 120 become 1560.
    const double timeStep = ClockStep(end, 14);
    end = std::ceil(end / timeStep) * timeStep;
    // A highest balance of 730 gives a raw step of 91.25, so lines every 100 and a ceiling of 800.
    const double moneyStep = NiceStep(top, 8);
    const double ceiling = std::ceil(top / moneyStep) * moneyStep;
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kPlotHeight;
    const auto x = [&](double time) { return kLeft + time / end * plotWidth; };
    const auto y = [&](double money) { return kTop + plotHeight - money / ceiling * plotHeight; };

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           Number(kWidth, 0) + "\" height=\"" + Number(kHeight, 0) + "\" viewBox=\"0 0 " +
           Number(kWidth, 0) + " " + Number(kHeight, 0) +
           "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"11\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + Number(kLeft, 0) +
           "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Balance over game time, with every "
           "opening, hire, upgrade and tutorial step; income under it</text>\n";

    // Grid and axes.
    svg += PanelGrid(kTop, plotHeight, end, timeStep, ceiling, moneyStep);
    svg += "<text x=\"" + Number(kLeft + plotWidth / 2, 1) + "\" y=\"" + Number(kHeight - 18, 1) +
           "\" text-anchor=\"middle\">game time</text>\n";
    // Lands inside the balance grid's text group, which is still open; the balance caption after
    // it closes that group.
    svg += IncomePanel(incomePerMinute, end, timeStep);
    svg += "<text transform=\"translate(20 " + Number(kTop + plotHeight / 2, 1) +
           ") rotate(-90)\" text-anchor=\"middle\">balance</text>\n</g>\n";
    svg += "<rect x=\"" + Number(kLeft, 1) + "\" y=\"" + Number(kTop, 1) + "\" width=\"" +
           Number(plotWidth, 1) + "\" height=\"" + Number(plotHeight, 1) +
           "\" fill=\"none\" stroke=\"#888888\"/>\n";

    // Event ticks; their labels are spread so that none covers another, with a leader line
    // from the label down to its tick.
    std::vector<double> labelX;
    // Far to the left, so that the first label stands right over its own tick.
    double last = -1e9;
    for (const Event& event : events) {
        // Each label keeps to its tick or moves right to clear the one before: ticks at 100, 105
        // and 200 put labels at 100, 113 and 200.
        last = std::max(x(event.time), last + kLabelGap);
        labelX.push_back(last);
    }
    // When the last label would leave the picture, all move left by the same amount, which puts
    // the last at 1394 and keeps the gaps.
    if (!labelX.empty() && labelX.back() > kWidth - 6) {
        const double shift = labelX.back() - (kWidth - 6);
        for (double& value : labelX) {
            value -= shift;
        }
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        const std::string colour = Colour(event.kind);
        const double tick = x(event.time);
        const std::string dash =
            event.kind == Kind::Tutorial ? " stroke-dasharray=\"4 3\"" : std::string();
        // The title is what a browser shows as a tooltip over any part of this event's group, so
        // the group must also hold the tick, leader, dot and label.
        svg += "<g><title>" + Clock(event.time) + " " + Escape(event.what) + " (balance " +
               std::to_string(event.balance) + ")</title>\n";
        svg += "<line x1=\"" + Number(tick, 1) + "\" y1=\"" + Number(kTop, 1) + "\" x2=\"" +
               Number(tick, 1) + "\" y2=\"" + Number(kTop + plotHeight, 1) + "\" stroke=\"" +
               colour + "\" stroke-opacity=\"0.55\"" + dash + "/>\n";
        svg += "<polyline points=\"" + Number(tick, 1) + "," + Number(kTop, 1) + " " +
               Number(labelX[i], 1) + "," + Number(kTop - 14, 1) + "\" fill=\"none\" stroke=\"" +
               colour + "\" stroke-opacity=\"0.55\"/>\n";
        // The dot sits at the event's own recorded balance, not at one read off the line.
        svg += "<circle cx=\"" + Number(tick, 1) + "\" cy=\"" + Number(y(event.balance), 1) +
               "\" r=\"3\" fill=\"" + colour + "\"/>\n";
        svg += "<text transform=\"translate(" + Number(labelX[i] + 4, 1) + " " +
               Number(kTop - 18, 1) + ") rotate(-90)\" fill=\"" + colour + "\">" +
               Clock(event.time) + " " + Escape(event.what) + "</text>\n</g>\n";
    }

    // The balance, drawn last so that it lies over the ticks.
    svg += "<polyline fill=\"none\" stroke=\"#222222\" stroke-width=\"1.6\" points=\"";
    // Samples are joined by straight lines; with none the list stays empty and no line shows.
    for (const Sample& sample : balance) {
        svg += Number(x(sample.time), 1) + "," + Number(y(sample.balance), 1) + " ";
    }
    svg += "\"/>\n";

    // Legend.
    double legend = kLeft + plotWidth - 420;
    // Starts at 940, 420 left of the plot's right edge; four kinds at 90 each leave the balance
    // entry at 1300.
    for (Kind kind : {Kind::Opening, Kind::Hire, Kind::Upgrade, Kind::Tutorial}) {
        svg += "<rect x=\"" + Number(legend, 1) + "\" y=\"14\" width=\"12\" height=\"12\" fill=\"" +
               Colour(kind) + "\"/><text x=\"" + Number(legend + 16, 1) + "\" y=\"24\">" +
               KindName(kind) + "</text>\n";
        legend += 90;
    }
    svg += "<line x1=\"" + Number(legend, 1) + "\" y1=\"20\" x2=\"" + Number(legend + 14, 1) +
           "\" y2=\"20\" stroke=\"#222222\" stroke-width=\"1.6\"/><text x=\"" +
           Number(legend + 18, 1) + "\" y=\"24\">balance</text>\n";
    svg += "</svg>\n";
    return svg;
}
