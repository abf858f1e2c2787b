#!/usr/bin/env python3
"""Shuffles a hand's shoe again from its seeds, as the game does (see docs/fairness.md).

usage: verify_shoe.py SECRET_SEED PLAYER_SEED HAND_NUMBER [DECKS] [COMMITMENT]
Prints the shoe in dealing order (AS = ace of spades, 10H, KD, ...); with COMMITMENT, first
checks that it is the SHA-256 of SECRET_SEED and exits 1 if it is not.
"""
import hashlib, hmac, struct, sys

def chacha20_words(key):  # RFC 8439: nonce of zeros, block counter from 0
    start = [0x61707865, 0x3320646E, 0x79622D32, 0x6B206574, *struct.unpack("<8I", key), 0, 0, 0, 0]
    rotl = lambda x, n: ((x << n) | (x >> (32 - n))) & 0xFFFFFFFF
    while True:
        x = start[:]
        for _ in range(10):
            for a, b, c, d in ((0, 4, 8, 12), (1, 5, 9, 13), (2, 6, 10, 14), (3, 7, 11, 15),
                               (0, 5, 10, 15), (1, 6, 11, 12), (2, 7, 8, 13), (3, 4, 9, 14)):
                for p, q, r, n in ((a, b, d, 16), (c, d, b, 12), (a, b, d, 8), (c, d, b, 7)):
                    x[p] = (x[p] + x[q]) & 0xFFFFFFFF
                    x[r] = rotl(x[r] ^ x[p], n)
        yield from ((x[i] + start[i]) & 0xFFFFFFFF for i in range(16))
        start[12] += 1

def shoe(secret, player_seed, hand_number, decks=1):
    key = hmac.new(secret, player_seed + struct.pack(">Q", hand_number), hashlib.sha256).digest()
    words = chacha20_words(key)
    cards = [r + s for _ in range(decks) for s in "CHSD" for r in "A 2 3 4 5 6 7 8 9 10 J Q K".split()]
    for i in range(len(cards) - 1):
        span = len(cards) - i
        w = next(words)
        while w >= 2**32 - 2**32 % span:  # rejected: it would favour the low draws
            w = next(words)
        j = i + w % span
        cards[i], cards[j] = cards[j], cards[i]
    return cards

if __name__ == "__main__":
    if len(sys.argv) not in (4, 5, 6):
        sys.exit(__doc__)
    secret = bytes.fromhex(sys.argv[1])
    if len(sys.argv) == 6 and hashlib.sha256(secret).hexdigest() != sys.argv[5].lower():
        sys.exit("the commitment is not the SHA-256 of this secret seed")
    decks = int(sys.argv[4]) if len(sys.argv) >= 5 else 1
    print(" ".join(shoe(secret, sys.argv[2].encode(), int(sys.argv[3]), decks)))
