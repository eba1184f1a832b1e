// The FSRS-6 oracle: ts-fsrs (MIT, Open Spaced Repetition; fetched by `npm pack` into the
// build folder, used by the tests only) over the review histories on standard input.
//
// Input: one history a line, each review "elapsedDays:grade" separated by spaces (the first
// review's elapsed days are ignored). Output: one line a review, "stability difficulty
// retrievability interval", retrievability being the recall at the review (1 for the first).
// Usage: node fsrs_oracle.cjs PACKAGE-DIR < histories
"use strict";
const path = require("path");
const readline = require("readline");
const tsfsrs = require(path.resolve(process.argv[2], "dist/index.cjs"));

const algorithm = new tsfsrs.FSRSAlgorithm(
    tsfsrs.generatorParameters({
        request_retention: 0.9,
        maximum_interval: 60,
        enable_fuzz: false,
        enable_short_term: true,
    }));
if (algorithm.parameters.w.length !== 21) {
    throw new Error("not FSRS-6: " + algorithm.parameters.w.length + " weights");
}
const out = [];
const lines = readline.createInterface({input: process.stdin});
lines.on("line", (line) => {
    let state = null;
    for (const review of line.trim().split(/\s+/).filter((r) => r)) {
        const [t, g] = review.split(":").map(Number);
        const r = state ? algorithm.forgetting_curve(t, state.stability) : 1;
        state = algorithm.next_state(state, state ? t : 0, g);
        const interval = algorithm.next_interval(state.stability, t);
        out.push([state.stability, state.difficulty, r, interval].join(" "));
    }
    out.push("");
});
lines.on("close", () => process.stdout.write(out.join("\n")));
