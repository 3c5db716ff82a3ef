// node assets.mjs ICON_BMP MANIFEST_TEMPLATE OUT_DIR NAME [--colours PICTURE_BMP] [--set KEY=VALUE]...
// A page's icons and its web app manifest, made from the game's icon: the icon (an 8-bit BMP, index
// 1 transparent, as the window's is) scaled by whole factors to 192 and 512 pixels (nearest
// neighbour, as the desktop icons are), and the manifest from its template with @NAME@, each @KEY@
// of --set (its value written as JSON string text) and the colours put in. The colours come from
// PICTURE_BMP's palette when it is given: the background is index 0 (the black of the page around
// the picture), the theme the colour at the top left of the picture (the sky of the game's
// image); without it the background is the page's black and the theme the icon's most used colour.
// Writes NAME-192.png, NAME-512.png and NAME.webmanifest into OUT_DIR.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const usage = 'usage: node assets.mjs ICON_BMP MANIFEST_TEMPLATE OUT_DIR NAME ' +
    '[--colours PICTURE_BMP] [--set KEY=VALUE]...';
const fail = why => {
    console.error(`assets: error: ${why}`);
    process.exit(1);
};
const positional = [];
const values = {};
let coloursPath = null;
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--colours' || arg === '--set') {
        const value = argv[++i];
        if (value === undefined)
            fail(`${arg} needs a value\n${usage}`);
        if (arg === '--colours') {
            coloursPath = value;
            continue;
        }
        const match = /^([A-Z][A-Z0-9_]*)=(.*)$/s.exec(value);
        if (!match)
            fail(`--set ${JSON.stringify(value)} is not KEY=VALUE (KEY in capitals)`);
        values[match[1]] = match[2];
    } else if (arg.startsWith('--')) {
        fail(`unknown option ${arg}\n${usage}`);
    } else {
        positional.push(arg);
    }
}
if (positional.length !== 4) {
    console.error(usage);
    process.exit(2);
}
const [iconPath, templatePath, outDir, name] = positional;
if (!/^[a-z0-9][a-z0-9_-]*$/.test(name))
    fail(`the name ${JSON.stringify(name)} is not lower-case letters, digits, - and _`);
const kSizes = [192, 512];
const kTransparent = 1; // the art's key index

// An uncompressed 8-bit BMP: its palette (RGB triples) and pixel rows top-down.
function readIndexedBmp(path) {
    const b = readFileSync(path);
    const bad = why => { throw new Error(`${path}: ${why}`); };
    if (b.length < 54 || b.toString('latin1', 0, 2) !== 'BM')
        bad('not a BMP');
    const offset = b.readUInt32LE(10);
    const header = b.readUInt32LE(14);
    const width = b.readInt32LE(18);
    const rawHeight = b.readInt32LE(22);
    const bits = b.readUInt16LE(28);
    const compression = b.readUInt32LE(30);
    const used = b.readUInt32LE(46) || 256;
    if (bits !== 8 || compression !== 0 || width <= 0 || rawHeight === 0 || used > 256)
        bad('not an uncompressed 8-bit picture');
    const height = Math.abs(rawHeight);
    const stride = Math.ceil(width / 4) * 4;
    if (offset + stride * height > b.length || 14 + header + used * 4 > offset)
        bad('cut short');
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

// The colour of the most pixels of the icon that are not transparent (the lower index on a tie).
function mostUsed(picture) {
    const counts = new Array(256).fill(0);
    for (const row of picture.rows)
        for (const index of row)
            if (index !== kTransparent)
                ++counts[index];
    let best = 0;
    for (let i = 1; i < 256; ++i)
        if (counts[i] > counts[best])
            best = i;
    return picture.palette[best];
}

try {
    const icon = readIndexedBmp(iconPath);
    for (const size of kSizes) {
        if (size % icon.width !== 0 || size % icon.height !== 0)
            throw new Error(`${iconPath}: ${icon.width}x${icon.height} does not scale to ${size} ` +
                'by a whole factor');
    }
    let background = [0, 0, 0];
    let theme = mostUsed(icon);
    if (coloursPath !== null) {
        const picture = readIndexedBmp(coloursPath);
        background = picture.palette[0];
        theme = picture.palette[picture.rows[0][0]];
    }
    const fields = {
        ...Object.fromEntries(Object.entries(values)
            .map(([key, value]) => [key, JSON.stringify(value).slice(1, -1)])),
        NAME: name, BACKGROUND_COLOR: hex(background), THEME_COLOR: hex(theme),
    };
    const manifest = readFileSync(templatePath, 'utf8').replace(/@([A-Z][A-Z0-9_]*)@/g,
        (whole, key) => {
            if (!(key in fields))
                throw new Error(`${templatePath}: nothing given for ${whole}`);
            return fields[key];
        });
    try {
        JSON.parse(manifest);
    } catch (error) {
        throw new Error(`${templatePath}: filled in, it is not JSON (${error.message})`);
    }
    for (const size of kSizes)
        writeFileSync(join(outDir, `${name}-${size}.png`), indexedPng(icon, size));
    writeFileSync(join(outDir, `${name}.webmanifest`), manifest);
} catch (error) {
    fail(error.message);
}
