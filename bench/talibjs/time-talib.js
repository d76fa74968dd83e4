// Times RSI(14), MACD(12, 26, 9) and Bollinger(20, 2) of TA-Lib itself (its C code built to
// WebAssembly, npm's talib.js) on the closes bench_IndicatorTaLibBench writes: TA-Lib's own
// functions called on arrays placed in its memory once, as a C caller calls them, so that only the
// computation is timed, not the wrapper's copies of JavaScript arrays. As many computations a
// repetition as make up 1,000,000 bars, nine repetitions; prints "key bars ns-per-bar", the median
// of the repetitions in processor time of this process (user and system). A length whose arrays do
// not fit the module's fixed 16 MB of memory is printed "key bars -".
// Usage: node time-talib.js FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const talib = require('talib.js');

const folder = process.argv[2];
const repetitions = 9;
const barsPerRepetition = 1000000;

// Each key: the outputs it writes and the call of its TA-Lib function over bars 0..bars-1.
const keys = [
    ['RSI(14)', 1, (m, input, bars, begin, count, out) => m._TA_RSI(0, bars - 1, input, 14, begin, count, out[0])],
    ['MACD(12,26,9)', 3, (m, input, bars, begin, count, out) =>
        m._TA_MACD(0, bars - 1, input, 12, 26, 9, begin, count, out[0], out[1], out[2])],
    ['Bollinger(20,2)', 3, (m, input, bars, begin, count, out) =>
        m._TA_BBANDS(0, bars - 1, input, 20, 2.0, 2.0, 0, begin, count, out[0], out[1], out[2])],
];

function closes(bars) {
    const bytes = fs.readFileSync(path.join(folder, `closes-${bars}.f32`));
    if (bytes.length !== bars * 4)
        throw new Error(`closes-${bars}.f32 holds ${bytes.length} bytes, not ${bars * 4}`);
    return new Float32Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
    // The module fetches its WebAssembly where fetch exists, and Node's fetch takes no file path:
    // without it the module reads the file.
    delete globalThis.fetch;
    const m = await talib.init(path.join(path.dirname(require.resolve('talib.js')), 'talib.wasm'));
    for (const bars of [10000, 100000, 1000000]) {
        const values = closes(bars);
        const times = Math.max(1, barsPerRepetition / bars);
        for (const [name, outputs, call] of keys) {
            // An input and its outputs, in doubles, and the first bar and count TA-Lib gives back.
            const needed = (1 + outputs) * bars * 8 + 16;
            if (needed > m.HEAPU8.length / 2) {
                console.log(`${name} ${bars} -`);
                continue;
            }
            const input = m._malloc(bars * 8);
            const out = [];
            for (let k = 0; k < outputs; ++k)
                out.push(m._malloc(bars * 8));
            const begin = m._malloc(8);
            const count = m._malloc(8);
            m.HEAPF64.set(values, input >> 3);
            const run = () => {
                if (call(m, input, bars, begin, count, out) !== 0 || m.HEAP32[count >> 2] <= 0)
                    throw new Error(`${name} over ${bars} bars failed`);
            };
            run(); // compiled and warm before the first repetition
            const perBar = [];
            for (let r = 0; r < repetitions; ++r) {
                const start = process.cpuUsage();
                for (let i = 0; i < times; ++i)
                    run();
                const spent = process.cpuUsage(start);
                perBar.push(((spent.user + spent.system) * 1000) / (bars * times));
            }
            for (const pointer of [input, ...out, begin, count])
                m._free(pointer);
            console.log(`${name} ${bars} ${median(perBar).toFixed(3)}`);
        }
    }
}

main().catch((error) => {
    console.error(error.message);
    process.exit(1);
});
