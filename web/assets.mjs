// node assets.mjs ICON_BMP BACKGROUND_BMP MANIFEST_TEMPLATE OUT_DIR
// The page's icons and its web app manifest, from the art generator's pictures: the 32x32 window
// icon scaled by whole factors to 192 and 512 pixels (nearest neighbour, as the desktop icons
// are, index 1 transparent), and the manifest's colours taken from the game's palette: the
// background is index 0 (the black of the page around the picture), the theme the sky at the top
// of the game's image. Writes lumojump-192.png, lumojump-512.png and lumojump.webmanifest.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const [iconPath, backgroundPath, templatePath, outDir] = process.argv.slice(2);
if (!outDir) {
    console.error('usage: node assets.mjs ICON_BMP BACKGROUND_BMP MANIFEST_TEMPLATE OUT_DIR');
    process.exit(2);
}
const kSizes = [192, 512];
const kTransparent = 1; // the art's key index

// An uncompressed 8-bit BMP: its palette (RGB triples) and pixel rows top-down.
function readIndexedBmp(path) {
    const b = readFileSync(path);
    const fail = why => { throw new Error(`${path}: ${why}`); };
    if (b.length < 54 || b.toString('latin1', 0, 2) !== 'BM')
        fail('not a BMP');
    const offset = b.readUInt32LE(10);
    const header = b.readUInt32LE(14);
    const width = b.readInt32LE(18);
    const rawHeight = b.readInt32LE(22);
    const bits = b.readUInt16LE(28);
    const compression = b.readUInt32LE(30);
    const used = b.readUInt32LE(46) || 256;
    if (bits !== 8 || compression !== 0 || width <= 0 || rawHeight === 0 || used > 256)
        fail('not an uncompressed 8-bit picture');
    const height = Math.abs(rawHeight);
    const stride = Math.ceil(width / 4) * 4;
    if (offset + stride * height > b.length || 14 + header + used * 4 > offset)
        fail('cut short');
    const palette = [];
    for (let i = 0; i < 256; ++i) {
        const p = 14 + header + i * 4;
        palette.push(i < used ? [b[p + 2], b[p + 1], b[p]] : [0, 0, 0]);
    }
    const rows = [];
    for (let y = 0; y < height; ++y) {
        const source = rawHeight > 0 ? height - 1 - y : y;
        rows.push(b.subarray(offset + source * stride, offset + source * stride + width));
    }
    return { width, height, palette, rows };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes)
        c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
}

function indexedPng(picture, size) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size, 0);
    header.writeUInt32BE(size, 4);
    header[8] = 8; // bits per index
    header[9] = 3; // indexed colour
    const raw = Buffer.alloc((size + 1) * size);
    for (let y = 0; y < size; ++y) {
        const row = picture.rows[Math.floor(y * picture.height / size)];
        for (let x = 0; x < size; ++x)
            raw[y * (size + 1) + 1 + x] = row[Math.floor(x * picture.width / size)];
    }
    const alpha = Buffer.alloc(kTransparent + 1, 255);
    alpha[kTransparent] = 0;
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', header),
        chunk('PLTE', Buffer.from(picture.palette.flat())),
        chunk('tRNS', alpha),
        chunk('IDAT', deflateSync(raw, { level: 9 })),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

const hex = ([r, g, b]) => '#' + [r, g, b].map(v => v.toString(16).padStart(2, '0')).join('');

const icon = readIndexedBmp(iconPath);
for (const size of kSizes) {
    if (size % icon.width !== 0 || size % icon.height !== 0)
        throw new Error(`${iconPath}: ${icon.width}x${icon.height} does not scale to ${size} ` +
            'by a whole factor');
    writeFileSync(join(outDir, `lumojump-${size}.png`), indexedPng(icon, size));
}
const background = readIndexedBmp(backgroundPath);
const manifest = readFileSync(templatePath, 'utf8')
    .replaceAll('@BACKGROUND_COLOR@', hex(background.palette[0]))
    .replaceAll('@THEME_COLOR@', hex(background.palette[background.rows[0][0]]));
JSON.parse(manifest); // the template stays valid JSON
writeFileSync(join(outDir, 'lumojump.webmanifest'), manifest);
