// The node build: with HEXSPIN_HEAP_REPORT set, the WebAssembly memory's size when the program ends
// (it only grows, so this is its peak), on standard error.
if (typeof process !== 'undefined' && process.env && process.env['HEXSPIN_HEAP_REPORT']) {
  process.on('exit', function () {
    if (typeof wasmMemory !== 'undefined') {
      process.stderr.write('heap: ' + (wasmMemory.buffer.byteLength / 1048576).toFixed(1) + ' MB\n');
    }
  });
}
