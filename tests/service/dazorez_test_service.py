#!/usr/bin/env python3
"""Our own stand-in for the Dazorez services, for tests and for a newcomer's run.

Speaks HTTPS (TLS 1.2 or newer) on 127.0.0.1 only, reads the HTTP/1.0 requests the program writes
over its own TLS socket, answers HTTP/1.0 and closes the connection after the body. The data are
generated from a seed, so two runs with the same options serve the same bytes.

Service paths (lists, quotations, end-of-day bars, corporate actions, database fixes, JSON-RPC news,
accounts, chat, user-data export, automatic update) are listed in SERVICE_ROUTES below. Test-only
control paths live under /__test/ and are never recorded:

  /__test/health                      "OK"
  /__test/requests                    JSON: every service request received, raw bytes in base64
  /__test/requests/clear              forget the recorded requests
  /__test/fail?path=P&mode=M[&count=N][&delay_ms=D][&ticker=T]
                                      make requests of path P (without query; "*" for every path)
                                      fail in mode M: error_page, refuse, bad_xml, truncated, drop,
                                      slow, stall, empty, script_tail, or none to clear that path;
                                      count limits it to the next N requests; ticker to those whose
                                      query names ticker T (one instrument). error_page answers
                                      with an error page after the request was carried out (a
                                      chat message sent that way is stored: failed but stored);
                                      refuse answers with the same page and carries out nothing
  /__test/fail/clear                  clear every failure switch
  /__test/price?name=N&price=P[&kind=K]
                                      the current quotations of instrument N (name or ticker, kind K:
                                      shrs by default, ncon, inds, futr, etf) answer price P from now
                                      on, its high and low widened to hold it; price=none clears it
  /__test/price/clear                 clear every price set so
  /__test/chat/reply?mode=M[&count=N]  make the chat answer in mode M (CHAT_MODES) for the next N chat
                                      requests of the paths that mode concerns; none clears it
  /__test/chat/users?nicks=A,B        the users present (none: an empty value); the stamp changes
  /__test/chat/message?text=T&nick=N&date=D
                                      appends a message as the service would return it
  /__test/chat/reset                  the users, messages and switches of a fresh start
  /__test/account?login=L&password=P&nick=N[&active=0]
                                      add an account (clear-text password); replies its sid
  /__test/account/reply?path=P&(body=B|preset=M)[&count=N]
                                      make account path P answer with body B, or its normal reply
                                      changed by preset M: crlf, script, html, no_head, nothing
  /__test/account/new_active?active=0 accounts created from now on are not activated
  /__test/account/refuse?login=L      create_account.php answers ERROR for login L, makes no account
  /__test/account/sids                the sids the logins issued
  /__test/account/clear               clear the account switches
  /__test/news?mode=M[&limit=N]       "getInformationSet" answers in mode M: normal, error (an error
                                      reply), bad_id (a non-numeric id in the second item), no_date (the
                                      second item without a date), unparsable (a body that is no JSON);
                                      limit keeps the first N items of the reply

Python 3 standard library only.
"""

import argparse
import base64
import datetime
import hashlib
import json
import os
import random
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

SERVICE = "/dazorez/service/"
API = SERVICE + "api/"
UPDATE_BASE = "/service/auto-update/standard/"

# Kind codes and the word the end-of-day paths use for them.
EOD_WORDS = {"shrs": "share", "ncon": "nc_share", "inds": "index", "etf": "etf", "futr": "futures"}

SEND_PIECE = 1 << 20

FAIL_MODES = ("error_page", "refuse", "bad_xml", "truncated", "drop", "slow", "stall", "empty", "script_tail")


# --------------------------------------------------------------------------------------------
# Generated market data
# --------------------------------------------------------------------------------------------

SHARE_NAMES = [
    ("ŁÓDZKIE ZAKŁADY", "LZK"), ("ŻYWIEC ZDRÓJ", "ZYW"), ("ŚWIĘTOKRZYSKA", "SWK"),
    ('DOM & "OGRÓD"', "DOG"), ("L'ORANŻ", "LOR"), ("GÓRNIK POLSKA", "GRN"),
    ("BUDOMEX", "BDX"), ("ENERGA-PÓŁNOC", "ENP"), ("ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "ZGJ"),
    ("PŁOCK PALIWA", "PLP"), ("KRAKOWSKI MŁYN", "KRM"), ("WĘGLOKOKS", "WGK"),
    ("SZCZECIN STOCZNIA", "SZS"), ("POZNAŃ TELEKOM", "PZT"), ("GDAŃSK PORT", "GDP"),
    ("TORUŃ PIERNIK", "TRP"), ("OPOLE CEMENT", "OPC"), ("RZESZÓW LOT", "RZL"),
    ("ELBLĄG MASZYNY", "ELM"), ("KIELCE HANDEL", "KLH"), ("LUBLIN FARMA", "LBF"),
    ("BIAŁYSTOK MEBLE", "BSM"), ("ZIELONA GÓRA WINO", "ZGW"), ("KATOWICE STAL", "KTS"),
    ("WROCŁAW SOFT", "WRS"), ("OLSZTYN MLEKO", "OLM"), ("GNIEZNO MEDIA", "GNM"),
    ("MAZOWSZE BANK", "MZB"), ("TARNÓW CHEMIA", "TRC"), ("ZAMOŚĆ ROLNIK", "ZMR"),
]
NC_SHARE_NAMES = [
    ("NOWA ŁĄKA", "NLK"), ("START-UP ŚLĄSK", "SUS"), ("GRYF & SYN", "GRS"),
    ("MIKROŻAGIEL", "MZG"), ("INNOWACJE PÓŁNOC", "INP"), ("zażółć gęślą jaźń", "zgj"),
    ("APLIKACJE 24", "A24"), ("ZIELONA ENERGIA", "ZEN"), ("DRONY KRAKÓW", "DRK"),
    ("GRY ŁÓDŹ", "GRL"),
]
# Named as the services name them, the welcome page's indices among them.
INDEX_NAMES = ["WIG20", "WIG", "MWIG40", "SWIG80", "WIG-BANKI", "WIG-PALIWA", "NCINDEX", "WIG30", "RESPECT"]
# Types are the service's codes: futures on indices "indx", shares "shar", currencies "curn";
# world indices "indx", world futures "futu", CFDs "wcfd".
FUTURES = [("FW20M13", "indx"), ("FW20U13", "indx"), ("FW20Z13", "indx"),
           ("FUSDM13", "curn"), ("FKGHM13", "shar")]
ARCHIVED_FUTURES = [("FW20H13", "indx"), ("FW20Z12", "indx")]
WORLD_INDICES = [("DAX", "indx"), ("CAC", "indx"), ("FTSE", "indx"), ("BUX", "indx"),
                 ("DJIA", "indx"), ("NASDAQ", "indx"), ("NIKKEI", "indx"), ("SP500", "indx")]
ETFS = ["ETFW20L", "ETFSP500", "ETFDAX", "ETFW20S"]
ARCHIVED_ETFS = ["ETFMWIG40"]
CURRENCIES = ["EUR/PLN", "USD/PLN", "CHF/PLN", "GBP/PLN", "EUR/USD"]
NBP_RATES = [("USD", "Stany Zjednoczone"), ("EUR", "Unia Europejska"), ("CHF", "Szwajcaria"),
             ("GBP", "Wielka Brytania"), ("CZK", "Czechy"), ("HUF", "Węgry"), ("JPY", "Japonia")]
INVESTMENT_FUNDS = [("Bałtycki Akcji Polskich", "shares"), ("Mazowiecki Obligacji", "debt"),
                    ("Śląski Zrównoważony", "balanced"), ("Pieniężny Wisła", "money_market"),
                    ("Żubr Małych Spółek", "shares"), ("Pomorski Stabilnego Wzrostu", "stable_growth")]
PENSION_FUNDS = ["OFE Żagiel", "OFE Wisła", "OFE Tatry", "OFE Bałtyk", "OFE Mazury"]
# Instruments that only the database fixes name: they are in no list, so a database filled from
# this service holds exactly what the lists and quotations served, fixes or not.
FIX_ONLY_SHARES = [("DAWNA SPÓŁKA", "DWN"), ("STARA NAZWA", "STN"), ("NOWA NAZWA", "NWN")]


class Instrument:
    def __init__(self, kind, name, ticker="", archived=False, **extra):
        self.kind = kind
        self.name = name
        self.ticker = ticker
        self.archived = archived
        self.extra = extra


def fmt(value):
    return "%.2f" % value


def day_change(price, previous_close):
    """The change and percentage change of a price against the previous close, as served texts."""
    if not previous_close:
        return "0.00", "0.00"
    return fmt(price - previous_close), fmt((price - previous_close) / previous_close * 100)


class MarketData:
    """Every instrument, bar, quotation and corporate action the service knows, derived from the seed."""

    def __init__(self, seed, end_date, eod_days, share_count):
        self.seed = seed
        self.end_date = end_date
        self.eod_days = eod_days
        self.days = self._trading_days(end_date, eod_days)
        # With the walk the newest session is in progress: its current quotations stand for it, and
        # its end-of-day bar is not served.
        self.session_in_progress = False
        self._bars = {}
        self._bars_lock = threading.Lock()
        rng = random.Random("%s/lists" % seed)

        shares = list(SHARE_NAMES)
        for i in range(len(shares), share_count):
            shares.append(("SPÓŁKA %03d" % (i + 1), "S%02d" % (i + 1) if i < 99 else "S%03d" % (i + 1)))
        shares = shares[:share_count]
        self.shares = [Instrument("shrs", n, t) for n, t in shares]
        self.shares += [Instrument("shrs", "WYCOFANA %d" % i, "WY%d" % i, archived=True) for i in (1, 2, 3)]
        self.nc_shares = [Instrument("ncon", n, t) for n, t in NC_SHARE_NAMES]
        self.nc_shares += [Instrument("ncon", "NC WYCOFANA %d" % i, "NW%d" % i, archived=True) for i in (1, 2)]
        self.indices = [Instrument("inds", n) for n in INDEX_NAMES]
        self.futures = [Instrument("futr", n, type=t) for n, t in FUTURES]
        self.futures += [Instrument("futr", n, archived=True, type=t) for n, t in ARCHIVED_FUTURES]
        self.world_indices = [Instrument("widx", n, type=t) for n, t in WORLD_INDICES]
        self.etfs = [Instrument("etf", n) for n in ETFS] + [Instrument("etf", n, archived=True) for n in ARCHIVED_ETFS]
        self.currencies = [Instrument("curr", n) for n in CURRENCIES]
        self.nbp_rates = [Instrument("anbp", n, country=c) for n, c in NBP_RATES]
        self.investment_funds = [Instrument("ifun", n, type=t, db_id="IF%04d" % (i + 1))
                                 for i, (n, t) in enumerate(INVESTMENT_FUNDS)]
        self.pension_funds = [Instrument("pension", n) for n in PENSION_FUNDS]

        active = [s for s in self.shares if not s.archived]
        picks = lambda count: sorted(rng.sample(active, min(count, len(active))), key=lambda s: s.name)
        self.subfilters = [
            ("WIG20", "shrs", picks(20)),
            ("mWIG40", "shrs", picks(12)),
            ("WIG BANKI", "shrs", picks(5)),
            ("RESPECT", "shrs", picks(8)),
            ("NC5", "ncon", [s for s in self.nc_shares if not s.archived][:5]),
            ("SPÓŁKI ŁÓDZKIE & ŚLĄSKIE", "shrs", [s for s in active if s.name.startswith(("Ł", "Ś"))]),
        ]

    # -- calendar and bars ---------------------------------------------------------------------

    @staticmethod
    def _trading_days(end_date, count):
        day = datetime.date.fromisoformat(end_date)
        days = []
        while len(days) < count:
            if day.weekday() < 5:
                days.append(day.isoformat())
            day -= datetime.timedelta(days=1)
        days.reverse()
        return days

    def bars(self, inst):
        """End-of-day bars (date, open, high, low, close, volume, openint) of one instrument."""
        key = (inst.kind, inst.name, inst.ticker)
        with self._bars_lock:
            cached = self._bars.get(key)
        if cached is not None:
            return cached
        rng = random.Random("%s/eod/%s/%s/%s" % (self.seed, inst.kind, inst.name, inst.ticker))
        start_price = {"inds": rng.uniform(800, 60000), "futr": rng.uniform(2000, 3000),
                       "etf": rng.uniform(20, 300)}.get(inst.kind, rng.uniform(2, 250))
        days = self.days
        if inst.archived:
            days = days[: max(1, len(days) * 2 // 3)]  # delisted a third of the way before the end
        bars = []
        close = start_price
        openint = rng.randint(50000, 120000)
        for day in days:
            prev = close
            close = max(0.01, prev * (1 + rng.gauss(0, 0.018)))
            open_ = max(0.01, prev * (1 + (rng.random() - 0.5) * 0.016))
            high = max(open_, close) * (1 + rng.random() * 0.012)
            low = min(open_, close) * (1 - rng.random() * 0.012)
            volume = int(20000 * rng.random() ** 3 * 50) + 100
            openint = max(0, openint + int((rng.random() - 0.5) * 4000))
            bars.append((day, fmt(open_), fmt(high), fmt(low), fmt(close), str(volume), str(openint)))
        with self._bars_lock:
            self._bars[key] = bars
        return bars

    def served_bars(self, inst):
        """The bars the end-of-day paths serve: all of them, but the newest session's while it is in
        progress."""
        bars = self.bars(inst)
        if self.session_in_progress and len(bars) > 1 and bars[-1][0] == self.end_date:
            return bars[:-1]
        return bars

    def eod_items(self, inst, first=None, last=None):
        """DzItem attributes of the instrument's served bars with first <= date <= last."""
        rows = []
        for day, o, h, l, c, v, oi in self.served_bars(inst):
            if (first and day < first) or (last and day > last):
                continue
            attrs = eod_identity(inst) + [("date", day), ("open", o), ("high", h), ("low", l),
                                          ("close", c), ("volume", v)]
            if inst.kind == "futr":
                attrs.append(("openint", oi))
            rows.append(attrs)
        return rows

    def eod_lines(self, inst, first=None, last=None):
        """The same rows as eod_items, as ready DzItem lines: a benchmark asks for a quarter of a
        million of them, which attribute-by-attribute formatting makes needlessly slow."""
        key = ("lines", inst.kind, inst.name, inst.ticker)
        with self._bars_lock:
            lines = self._bars.get(key)
        if lines is None:
            head = "<DzItem " + " ".join('%s="%s"' % (k, xml_attr(v)) for k, v in eod_identity(inst))
            tail = ' openint="%s"/>' if inst.kind == "futr" else "/>"
            template = head + ' date="%s" open="%s" high="%s" low="%s" close="%s" volume="%s"' + tail
            width = 7 if inst.kind == "futr" else 6
            lines = [(bar[0], template % bar[:width]) for bar in self.served_bars(inst)]
            with self._bars_lock:
                self._bars[key] = lines
        if not first and not last:
            return [line for _, line in lines]
        return [line for day, line in lines if not ((first and day < first) or (last and day > last))]

    # -- look-ups ------------------------------------------------------------------------------

    def eod_instruments(self, kind):
        return {"shrs": self.shares, "ncon": self.nc_shares, "inds": self.indices,
                "etf": self.etfs, "futr": self.futures}[kind]

    def find(self, kind, name=None, ticker=None):
        for inst in self.eod_instruments(kind):
            if (name is None or inst.name == name) and (ticker is None or inst.ticker == ticker):
                return inst
        return None

    # -- current quotations ----------------------------------------------------------------------

    def intraday_items(self, kind, step=0, prices=None):
        """The current quotations of a kind. Without a step they are the last session's closes; the
        step-th request of a walk sees each price moved step times from its close by a seeded random
        walk. A price in prices (by kind and name) stands in for the instrument's own."""
        rng = random.Random("%s/intraday/%s" % (self.seed, kind))
        day = self.end_date
        items = []

        def change(base):
            prev = base / (1 + rng.gauss(0, 0.015))
            return fmt(base - prev), fmt((base - prev) / prev * 100)

        if kind in ("shrs", "ncon", "inds", "futr", "etf"):
            for inst in self.eod_instruments(kind):
                if inst.archived:
                    continue
                bars = self.bars(inst)
                d, o, h, l, c, v, oi = bars[-1]
                price = (prices or {}).get((kind, inst.name))
                if price is None and step > 0:
                    price = self.walked_price(inst, float(c), step)
                if price is not None:
                    # The session's other figures follow the moved price, as a live quotation's do.
                    h, l, c = fmt(max(float(h), price)), fmt(min(float(l), price)), fmt(price)
                # The day's change counts from the previous session's close in the served history,
                # as the chart of the instrument shows it (none for an instrument with one session).
                base = float(bars[-2][4]) if len(bars) > 1 else float(c)
                net, pct = day_change(float(c), base)
                attrs = [("name", inst.name)]
                if kind in ("shrs", "ncon"):
                    attrs.append(("ticker", inst.ticker))
                if kind == "futr":
                    attrs.append(("maturity_date", maturity(inst.name, day)))
                attrs += [("current_price", c), ("net_change", net), ("percentage_change", pct)]
                if kind in ("shrs", "ncon"):
                    attrs += [("volume", v), ("turnover", fmt(float(v) * float(c)))]
                attrs += [("open", o), ("high", h), ("low", l), ("date", d), ("time", "17:05:00")]
                items.append(attrs)
        elif kind == "widx":
            for inst in self.world_indices:
                price = rng.uniform(2000, 20000)
                net, pct = change(price)
                items.append([("name", inst.name), ("current_price", fmt(price)), ("net_change", net),
                              ("percentage_change", pct), ("open", fmt(price * 0.99)),
                              ("high", fmt(price * 1.01)), ("low", fmt(price * 0.98)),
                              ("date", day), ("time", "22:00:00")])
        elif kind == "curr":
            for inst in self.currencies:
                bid = rng.uniform(1, 5)
                items.append([("name", inst.name), ("bid_price", "%.4f" % bid),
                              ("bid_percentage_change", fmt(rng.gauss(0, 0.5))),
                              ("ask_price", "%.4f" % (bid * 1.002)),
                              ("ask_percentage_change", fmt(rng.gauss(0, 0.5))),
                              ("date", day), ("time", "16:59:00")])
        elif kind == "anbp":
            for inst in self.nbp_rates:
                items.append([("name", inst.name), ("country", inst.extra["country"]),
                              ("current_price", "%.4f" % rng.uniform(0.01, 5)),
                              ("percentage_change", fmt(rng.gauss(0, 0.4))), ("date", day)])
        elif kind == "ifun":
            for inst in self.investment_funds:
                items.append([("name", inst.name), ("db_id", inst.extra["db_id"]),
                              ("current_price", fmt(rng.uniform(50, 400)))]
                             + [("percentage_change_" + p, fmt(rng.gauss(0, 3)))
                                for p in ("1d", "7d", "1m", "3m", "12m", "24m")]
                             + [("date", day)])
        elif kind == "pension":
            for inst in self.pension_funds:
                items.append([("name", inst.name), ("current_price", fmt(rng.uniform(20, 40)))]
                             + [("percentage_change_" + p, fmt(rng.gauss(0, 3)))
                                for p in ("1d", "7d", "1m", "3m", "12m", "beginning")]
                             + [("date", day)])
        return items

    def walked_price(self, inst, close, step):
        """The close moved by step seeded steps of at most half a percent each; the same step of the
        same seed always gives the same price."""
        price = close
        for n in range(1, step + 1):
            move = random.Random("%s/walk/%s/%s/%d" % (self.seed, inst.kind, inst.name, n)).uniform(-0.005, 0.005)
            price = max(0.01, price * (1 + move))
        return round(price, 2)

    # -- corporate actions and quotation changes -----------------------------------------------------

    def _day(self, offset):
        return (datetime.date.fromisoformat(self.end_date) + datetime.timedelta(days=offset)).isoformat()

    def corporate_actions(self, kind):
        active = [s for s in self.shares if not s.archived]
        rng = random.Random("%s/actions/%s" % (self.seed, kind))
        if kind == "dividend":
            return [[("name", s.name), ("amount", fmt(rng.uniform(0.1, 5))),
                     ("in_dividend_date", self._day(10 + i)), ("dividend_pay_out_date", self._day(30 + i)),
                     ("agm_date", self._day(-20 + i))] for i, s in enumerate(active[:8])]
        if kind == "split":
            return [[("name", s.name), ("date", self._day(-60 + 7 * i)), ("ratio", r)]
                    for i, (s, r) in enumerate(zip(active[8:11], ("1:10", "1:5", "2:1")))]
        if kind == "issuance":
            return [[("name", s.name), ("right_issue_date", self._day(14 + i)), ("ratio", "1:%d" % (i + 2)),
                     ("price", fmt(rng.uniform(1, 20))), ("quotation_date", self._day(20 + i)),
                     ("subscription_date", self._day(28 + i)), ("allotment_date", self._day(40 + i)),
                     ("notes", "Emisja akcji serii %s z prawem poboru; zapisy w biurze maklerskim" % "CD"[i])]
                    for i, s in enumerate(active[11:13])]
        if kind == "call":
            return [[("name", s.name), ("price", fmt(rng.uniform(5, 50))),
                     ("share_amount", str(rng.randint(10000, 900000))),
                     ("payment_date", self._day(35 + i)), ("subscription_date", self._day(21 + i)),
                     ("notes", "Wezwanie do sprzedaży akcji ogłoszone przez akcjonariusza większościowego")]
                    for i, s in enumerate(active[13:15])]
        raise KeyError(kind)

    def quotation_changes(self):
        items = []
        for attrs in self.corporate_actions("split"):
            d = dict(attrs)
            share = next(s for s in self.shares if s.name == d["name"])
            left, right = d["ratio"].split(":")
            items.append([("name", share.name), ("ticker", share.ticker), ("source", "shrs"), ("type", "split"),
                          ("value", "%g" % (float(right) / float(left))), ("date", d["date"]), ("operation", "add")])
        first = self.shares[0]
        items.append([("name", first.name), ("ticker", first.ticker), ("source", "shrs"), ("type", "split"),
                      ("value", "2"), ("date", self._day(-400)), ("operation", "remove")])
        return items

    # -- database fixes ------------------------------------------------------------------------

    def database_fixes(self):
        """Numbered fixes, ids ascending. Those that delete or move name only fix-only instruments."""
        share = self.shares[min(1, len(self.shares) - 1)]
        fix_day = self.days[-10] if len(self.days) >= 10 else self.days[0]
        bar = next(b for b in self.bars(share) if b[0] == fix_day)
        range_first = self.days[max(0, len(self.days) - 20)]
        range_last = self.days[max(0, len(self.days) - 16)]
        after_end = self._day(1)
        old, renamed_from, renamed_to = FIX_ONLY_SHARES
        return [
            [("id", "1"), ("fix_type", "remove_eod_entry_for_range"), ("name", old[0]), ("source", "shrs"),
             ("start_date", self.days[0]), ("end_date", self.end_date)],
            [("id", "2"), ("fix_type", "update_eod_entry"), ("source", "shrs"), ("name", share.name),
             ("date", fix_day), ("open", bar[1]), ("high", bar[2]), ("low", bar[3]), ("close", bar[4])],
            [("id", "3"), ("fix_type", "update_all_eod_entry_for_range"), ("source", "shrs"),
             ("start_date", range_first), ("end_date", range_last)],
            [("id", "4"), ("fix_type", "remove_all_eod_entry_for_range"), ("source", "inds"),
             ("condition", "if_end_is_last"), ("start_date", after_end), ("end_date", after_end)],
            [("id", "5"), ("fix_type", "clear_int_quotations"), ("source", "curr")],
            [("id", "6"), ("fix_type", "remove_subfilter"), ("name", "STARY FILTR"), ("source", "shrs")],
            [("id", "7"), ("fix_type", "move_stock"), ("name", renamed_from[0]), ("ticker", renamed_from[1]),
             ("source", "shrs"), ("dest_name", renamed_to[0]), ("dest_ticker", renamed_to[1]), ("dest_source", "shrs")],
            [("id", "8"), ("fix_type", "remove_stock"), ("name", old[0]), ("ticker", old[1]), ("source", "shrs")],
        ]

    def fix_data(self, params):
        """Rows of an update_all_eod_entry_for_range fix: the bars as served now, found by ticker."""
        source = params.get("source", "")
        if params.get("fix_type") != "update_all_eod_entry_for_range" or source not in ("shrs", "ncon", "inds"):
            return source, []
        rows = []
        for inst in self.eod_instruments(source):
            if params.get("name") and params["name"] != inst.name:
                continue  # a fix that names its instrument rewrites only that one's bars
            for attrs in self.eod_items(inst, params.get("start_date") or None, params.get("end_date") or None):
                d = dict(attrs)
                rows.append([("ticker", inst.ticker if source != "inds" else inst.name)]
                            + [(k, d[k]) for k in ("date", "open", "high", "low", "close", "volume")])
        return source, rows

    # -- news ----------------------------------------------------------------------------------

    def news(self, stock_type, stock_name):
        pool = self.shares if stock_type == "shrs" else self.nc_shares if stock_type == "ncon" else []
        index = next((i for i, s in enumerate(pool) if s.name == stock_name), None)
        if index is None:
            return []
        rng = random.Random("%s/news/%s/%s" % (self.seed, stock_type, stock_name))
        titles = ["Raport bieżący – zawiadomienie o zmianie udziału w ogólnej liczbie głosów",
                  "Zwołanie Zwyczajnego Walnego Zgromadzenia",
                  "Wybór biegłego rewidenta do badania sprawozdań finansowych",
                  "Informacja o zawarciu znaczącej umowy z \"Kontrahentem\" & partnerami"]
        items = []
        base = 100000 + (0 if stock_type == "shrs" else 50000) + index * 10
        for j, title in enumerate(titles):
            kind = "espi" if j % 2 == 0 else "ebi"
            when = "%s %02d:%02d:00" % (self._day(-7 * j), rng.randint(8, 18), rng.randint(0, 59))
            items.append({"id": base + j, "type": kind, "subtype": "RB" if kind == "espi" else "EBI",
                          "date": when, "title": "%s: %s" % (stock_name, title)})
        return items


def eod_identity(inst):
    if inst.kind in ("shrs", "ncon"):
        return [("name", inst.name), ("ticker", inst.ticker)]
    if inst.kind == "inds":
        return [("name", inst.name), ("ticker", inst.name)]  # an index is found by its name in "ticker"
    return [("name", inst.name)]


def maturity(name, end_date):
    # The third Friday of the month coded in the name (H, M, U, Z) of the year in its last two digits.
    month = {"H": 3, "M": 6, "U": 9, "Z": 12}.get(name[-3:-2], 12)
    year = 2000 + int(name[-2:]) if name[-2:].isdigit() else int(end_date[:4])
    day = datetime.date(year, month, 15)
    while day.weekday() != 4:
        day += datetime.timedelta(days=1)
    return day.isoformat()


# --------------------------------------------------------------------------------------------
# Reply building
# --------------------------------------------------------------------------------------------

def xml_attr(value):
    return (value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
            .replace("\n", "&#10;").replace("\r", "&#13;").replace("\t", "&#9;"))


def dz_block(function_name, items, source="", param1="", param2=""):
    lines = ['<DzData function_name="%s" item_number="%d" source="%s" param1="%s" param2="%s">'
             % (xml_attr(function_name), len(items), xml_attr(source), xml_attr(param1), xml_attr(param2))]
    lines += [item if isinstance(item, str) else item_line(item) for item in items]
    lines.append("</DzData>")
    return "\n".join(lines)


def item_line(attrs):
    return "<DzItem %s/>" % " ".join('%s="%s"' % (k, xml_attr(v)) for k, v in attrs)


class Reply:
    def __init__(self, body, content_type="text/plain; charset=UTF-8", status="200 OK"):
        self.body = body if isinstance(body, bytes) else body.encode("utf-8")
        self.content_type = content_type
        self.status = status


class Service:
    """Answers the service paths from MarketData and keeps the little state accounts and chat need."""

    def __init__(self, args):
        self.args = args
        self.data = MarketData(args.seed, args.end_date, args.eod_days, args.shares)
        self.data.session_in_progress = args.intraday_walk
        self.lock = threading.Lock()
        self.requests = []
        self.failures = {}
        self.walk_steps = {}  # requests of current quotations so far, by kind (with --intraday-walk)
        self.prices = {}  # (kind, name): the price /__test/price set
        self.accounts = {}
        self.exports = {}
        self.chat_users = ["Ania", "Bartek", "Celina"]
        self.chat_messages = [("Dzień dobry wszystkim!", "Ania", "%s 09:01:00" % args.end_date),
                              ("Czy ktoś gra dziś na WIG20?", "Bartek", "%s 09:15:30" % args.end_date),
                              ("Zażółć gęślą jaźń – test polskich liter", "Celina",
                               "%s 10:02:10" % args.end_date)]
        self.chat_stamp = 1
        self.state_file = None  # nothing is written while the built-in accounts are made
        self.add_account("test@dazorez.test", "test", "Tester")
        self.add_account("nieaktywny@dazorez.test", "test", "Uspiony", active=False)
        if args.state:
            self.state_file = args.state
            self._load_state()
        self.update_files = self._make_update_files()

    # -- state helpers -------------------------------------------------------------------------

    def add_account(self, login, password, nick, active=True):
        with self.lock:
            # The program takes the digest over the password's Windows-1250 bytes.
            digest = hashlib.md5(password.encode("cp1250", errors="replace")).hexdigest()
            return self._store_account(login, digest, nick, active)

    def _store_account(self, login, digest, nick, active):
        """Adds or replaces an account (lock held); its sid follows from the seed and the login."""
        account = self.accounts.get(login) or {"uid": 1000 + len(self.accounts) + 1}
        account.update({"digest": digest, "nick": nick, "active": active, "sid": self._sid(login)})
        self.accounts[login] = account
        self._save_state()
        return account["sid"]

    def _sid(self, login):
        return hashlib.md5(("%s/sid/%s" % (self.args.seed, login)).encode("utf-8")).hexdigest()

    def _load_state(self):
        """Reads the accounts and stored documents of earlier runs (--state); a missing file is a first run."""
        try:
            with open(self.state_file, encoding="utf-8") as state_in:
                state = json.load(state_in)
        except FileNotFoundError:
            return
        with self.lock:
            for login, kept in state.get("accounts", {}).items():
                self.accounts[login] = {"uid": int(kept["uid"]), "digest": kept["digest"], "nick": kept["nick"],
                                        "active": bool(kept["active"]), "sid": self._sid(login)}
            for login, document in state.get("exports", {}).items():
                self.exports[login] = base64.b64decode(document)

    def _save_state(self):
        """Writes the accounts and stored documents (lock held), whole or not at all, readable by
        its owner only: it holds the accounts' password digests."""
        if not self.state_file:
            return
        state = {"accounts": {login: {key: a[key] for key in ("uid", "digest", "nick", "active")}
                              for login, a in self.accounts.items()},
                 "exports": {login: base64.b64encode(document).decode("ascii")
                             for login, document in self.exports.items()}}
        folder = os.path.dirname(os.path.abspath(self.state_file))
        os.makedirs(folder, exist_ok=True)
        temporary = self.state_file + ".tmp"
        descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(descriptor, "w", encoding="utf-8") as state_out:
            json.dump(state, state_out, ensure_ascii=False, indent=1)
        os.replace(temporary, self.state_file)

    def xml(self, text, path=""):
        """An XML reply. By default (--xml-encoding mixed) the share and end-of-day replies are
        Windows-1250 with their declaration, the NewConnect list Windows-1250 without any (as the
        services may send it), the rest UTF-8."""
        encoding = self.args.xml_encoding
        if encoding == "mixed":
            encoding = ("undeclared" if path in UNDECLARED_WINDOWS_1250
                        else "windows-1250" if path in WINDOWS_1250_REPLIES or "_eod_" in path else "utf-8")
        codec = "utf-8" if encoding == "utf-8" else "cp1250"
        head = ("" if encoding == "undeclared"
                else '<?xml version="1.0" encoding="%s"?>\n' % ("UTF-8" if encoding == "utf-8" else "windows-1250"))
        return Reply((head + text + "\n").encode(codec, errors="xmlcharrefreplace"),
                     "text/xml" if encoding == "undeclared"
                     else "text/xml; charset=%s" % ("UTF-8" if encoding == "utf-8" else "windows-1250"))

    # -- dispatch ------------------------------------------------------------------------------

    def handle(self, method, path, query, body):
        if path in SIMPLE_LISTS:
            function, getter = SIMPLE_LISTS[path]
            return self.xml(dz_block(function, getter(self.data)), path)
        if path in INTRADAY:
            function, kind = INTRADAY[path]
            # Pension funds have no source code of their own.
            source = "" if kind == "pension" else kind
            with self.lock:
                step = 0
                if self.args.intraday_walk:
                    step = self.walk_steps.get(kind, 0) + 1
                    self.walk_steps[kind] = step
                prices = dict(self.prices)
            return self.xml(dz_block(function, self.data.intraday_items(kind, step, prices), source=source))
        if path in ACTIONS:
            function, kind = ACTIONS[path]
            return self.xml(dz_block(function, self.data.corporate_actions(kind)))
        for kind, word in EOD_WORDS.items():
            if path == API + "get_selected_%s_eod_since.php" % word:
                return self.eod_since(kind, word, query)
            if path == API + "get_selected_%s_eod_range.php" % word:
                return self.eod_range(kind, word, query)
            if path == API + "get_grouped_%s_eod_since.php" % word:
                return self.eod_grouped(kind, word, query)
        page = news_page(path, query)
        if page is not None:
            return page
        page = web_page(path, query)
        if page is not None:
            return page
        route = SERVICE_ROUTES.get(path)
        if route is None:
            return Reply("<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>",
                         "text/html; charset=UTF-8", "404 Not Found")
        return route(self, method, query, body)

    # -- end-of-day ----------------------------------------------------------------------------

    def eod_since(self, kind, word, q):
        if kind in ("shrs", "ncon"):
            inst = self.data.find(kind, name=q.get("name", ""), ticker=q.get("ticker", ""))
        else:
            inst = self.data.find(kind, name=q.get("ticker", ""))
        items = self.data.eod_lines(inst, first=q.get("date") or None) if inst else []
        return self.xml(dz_block("get_selected_%s_eod_since" % word, items, source=kind), "_eod_")

    def eod_range(self, kind, word, q):
        if kind in ("shrs", "ncon"):
            inst = self.data.find(kind, ticker=q.get("ticker", ""))
        else:
            inst = self.data.find(kind, name=q.get("ticker", ""))
        items = self.data.eod_lines(inst, q.get("start_date") or None, q.get("end_date") or None) if inst else []
        return self.xml(dz_block("get_selected_%s_eod_range" % word, items, source=kind), "_eod_")

    def eod_grouped(self, kind, word, q):
        blocks, entries = [], 0
        for entry in q.get("shares_list", "").split(";"):
            if not entry:
                continue
            if kind in ("shrs", "ncon"):
                name, _, ticker = entry.rpartition("_")
                inst = self.data.find(kind, name=name, ticker=ticker)
            else:
                inst = self.data.find(kind, name=entry)
            if inst is None:
                continue
            items = self.data.eod_lines(inst, first=q.get("date") or None)
            entries += len(items)
            blocks.append(dz_block("get_selected_%s_eod_since" % word, items, source=kind))
        return self.xml('<DzGroupedData item_number="%d" entries_number="%d">\n%s\n</DzGroupedData>'
                        % (len(blocks), entries, "\n".join(blocks)), "_eod_")

    # -- lists that need the query -------------------------------------------------------------

    def shares_in_subfilter(self, method, q, body):
        name, source = q.get("name", ""), q.get("source", "")
        members = next((m for n, s, m in self.data.subfilters if n == name and s == source), [])
        items = [[("subf_name", name), ("source", source), ("name", m.name)] for m in members]
        return self.xml(dz_block("get_shares_in_subfilter", items, source=source, param1=name, param2=source),
                        API + "get_shares_in_subfilter.php")

    def fix_list(self, method, q, body):
        try:
            after = int(q.get("fix", "0") or "0")
        except ValueError:
            after = 0
        items = [f for f in self.data.database_fixes() if int(f[0][1]) > after]
        return self.xml(dz_block("get_database_fix_list", items), API + "get_database_fix_list.php")

    def fix_data(self, method, q, body):
        source, rows = self.data.fix_data(q)
        return self.xml(dz_block("get_database_fix_data", rows, source=source), API + "get_database_fix_data.php")

    # -- JSON-RPC ------------------------------------------------------------------------------

    def json_rpc(self, method, q, body):
        def reply(payload):
            return Reply(json.dumps(payload, ensure_ascii=False), "application/json; charset=UTF-8")
        try:
            # The services read the body in Windows-1250, the encoding the program holds its texts in.
            call = json.loads(body.decode("cp1250", errors="replace"))
        except ValueError:
            return reply({"jsonrpc": "2.0", "error": {"code": -32700, "message": "Parse error"}, "id": None})
        call_id = call.get("id") if isinstance(call, dict) else None
        if not isinstance(call, dict) or call.get("jsonrpc") != "2.0" or not isinstance(call.get("params"), dict):
            return reply({"jsonrpc": "2.0", "error": {"code": -32600, "message": "Invalid Request"}, "id": call_id})
        params = call["params"]
        if call.get("method") != "getInformationSet":
            return reply({"jsonrpc": "2.0", "error": {"code": -32601, "message": "Method not found"}, "id": call_id})
        if not params.get("sid"):
            return reply({"jsonrpc": "2.0", "error": {"code": 401, "message": "Brak autoryzacji"}, "id": call_id})
        return news_reply(self, params, call_id, reply)

    # -- accounts ------------------------------------------------------------------------------

    def _account(self, login):
        """The account of a login; None for an unknown one, and for a login that did not come in
        Windows-1250 (None itself)."""
        if login is None:
            return None
        with self.lock:
            return self.accounts.get(login)

    def login(self, method, q, body):
        account = self._account(q.account_text("user_login"))
        if account is None:
            return Reply("NO USER\n")
        if account["digest"] != q.get("password", ""):
            return Reply("AUTHORIZATION FAILED\n")
        if not account["active"]:
            return Reply("NOT ACTIVATED\n")
        lines = ["LOGIN OK", account["sid"]]
        if self.args.login_servers > 0:
            lines.append(str(self.args.login_servers))
            for i in range(self.args.login_servers):
                lines += ["DZ Test %d" % (i + 1), "127.0.0.1", "%g" % (1.5 - i)]
        return Reply("\n".join(lines) + "\n")

    def get_nick(self, method, q, body):
        account = self._account(q.account_text("user_login"))
        if account is None:
            return Reply("NO USER\n")
        if account["digest"] != q.get("password", ""):
            return Reply("AUTHORIZATION FAILED\n")
        # The nick travels in Windows-1250, as the program reads it.
        return Reply(b"OK\n" + account["nick"].encode("cp1250", errors="replace") + b"\n",
                     "text/plain; charset=windows-1250")

    def get_uid(self, method, q, body):
        account = self._account(q.account_text("user_login"))
        return Reply("%d\n" % (account["uid"] if account else 0))

    def get_messages(self, method, q, body):
        return self.xml("<Messages></Messages>")

    def reset_password(self, method, q, body):
        return Reply("NO USER\n" if self._account(q.account_text("user_login")) is None else "OK\n")

    def resend_activation(self, method, q, body):
        account = self._account(q.account_text("user_login"))
        if account is None:
            return Reply("NO USER\n")
        return Reply("ALREDY ACTIVATED\n" if account["active"] else "OK\n")

    def nick_available(self, method, q, body):
        nick = q.account_text("nick")
        if nick is None:
            return Reply("NO\n")
        with self.lock:
            taken = any(a["nick"].lower() == nick.lower() for a in self.accounts.values())
        return Reply("NO\n" if taken else "YES\n")

    def create_account(self, method, q, body):
        login, nick = q.account_text("user_login"), q.account_text("nick")
        # Never stored garbled: a login or nick that did not come in Windows-1250 makes no account.
        if login is None or nick is None:
            return Reply("ERROR\n")
        account_state(self)
        with self.lock:
            if login in self.refused_logins:
                return Reply("ERROR\n")
            if login in self.accounts:
                return Reply("ACCOUNT EXIST\n")
            if nick and any(a["nick"].lower() == nick.lower() for a in self.accounts.values()):
                return Reply("NICK EXIST\n")
            self._store_account(login, q.get("password", ""), nick, True)
        return Reply("OK\n")

    def change_password(self, method, q, body):
        login = q.account_text("user_login")
        with self.lock:
            account = self.accounts.get(login) if login is not None else None
            if account is None:
                return Reply("NO USER\n")
            if account["digest"] != q.get("old_password", ""):
                return Reply("AUTHORIZATION FAILED\n")
            account["digest"] = q.get("new_password", "")
            self._save_state()
        return Reply("OK\n")

    def feedback(self, method, q, body):
        return Reply("SEND\n")

    def _session_login(self, q):
        """The login whose session the identification query names (its user_login and sid); None
        for a missing or unknown session, or a sid of another login (lock held)."""
        sid, login = q.get("sid", ""), q.account_text("user_login")
        account = self.accounts.get(login) if sid and login else None
        return login if account is not None and account["sid"] == sid else None

    def export_user_data(self, method, q, body):
        with self.lock:
            login = self._session_login(q)
            if login is None:
                return Reply("AUTHORIZATION FAILED\n")
            self.exports[login] = body
            self._save_state()
        return Reply("OK\n")

    def exported_user_data(self, method, q, body):
        with self.lock:
            login = self._session_login(q)
            if login is None:
                return Reply("AUTHORIZATION FAILED\n")
            return Reply(self.exports.get(login, b""), "text/xml; charset=UTF-8")

    # -- chat ----------------------------------------------------------------------------------

    def chat_register(self, method, q, body):
        nick = q.get("username", "")
        with self.lock:
            if not nick or nick in self.chat_users:
                return Reply("TAKEN\n")
            self.chat_users.append(nick)
            self.chat_stamp += 1
        return Reply("REGISTRED\n")

    def chat_send(self, method, q, body):
        # The message comes in UTF-8, every byte above 127 percent-encoded (the query is read so).
        nick, text = q.get("username", ""), q.get("message", "")
        with self.lock:
            if nick not in self.chat_users:
                return Reply("ERROR\n")
            last = self.chat_messages[-1][2] if self.chat_messages else "%s 00:00:00" % self.args.end_date
            stamp = datetime.datetime.fromisoformat(last) + datetime.timedelta(seconds=1)
            self.chat_messages.append((text.replace("\n", " "), nick, stamp.strftime("%Y-%m-%d %H:%M:%S")))
        return Reply("SEND\n")

    def chat_user_number(self, method, q, body):
        with self.lock:
            return Reply("%d\n%d\n" % (len(self.chat_users), self.chat_stamp))

    def chat_users_list(self, method, q, body):
        with self.lock:
            return Reply("\n".join([str(len(self.chat_users))] + self.chat_users) + "\n")

    def chat_messages_since(self, method, q, body):
        since = q.get("date", "")
        with self.lock:
            found = [m for m in self.chat_messages if m[2] > since]
        if "limit" in q:
            try:
                found = found[-int(q["limit"]):] if int(q["limit"]) > 0 else []
            except ValueError:
                return Reply("ERROR\n")
        lines = [str(len(found))]
        for text, nick, when in found:
            lines += [text, nick, when]
        return Reply("\n".join(lines) + "\n")

    # -- automatic update ----------------------------------------------------------------------

    def _make_update_files(self):
        version = self.args.update_version
        rng = random.Random("%s/update" % self.args.seed)
        files = [("", "dazorez_update_test.bin", bytes(rng.getrandbits(8) for _ in range(4096))),
                 ("data/", "update_notes.txt",
                  ("Dazorez %s\nPoprawki błędów i nowe wskaźniki.\n" % version).encode("utf-8"))]
        return {"%s/%s%s" % (version, d, n): (d, n, content) for d, n, content in files}

    def update_list(self, method, q, body):
        version = self.args.update_version
        files = "\n".join('<File md5="%s" name="%s" dir="%s" url="%s"/>'
                          % (hashlib.md5(content).hexdigest(), xml_attr(n), xml_attr(d), xml_attr(url))
                          for url, (d, n, content) in sorted(self.update_files.items()))
        return Reply('<?xml version="1.0" encoding="UTF-8"?>\n<Update>\n<App version="%s">\n'
                     '<Description>Nowa wersja programu Dazorez (usługa testowa).</Description>\n'
                     '<Files>\n%s\n</Files>\n</App>\n</Update>\n' % (xml_attr(version), files),
                     "text/xml; charset=UTF-8")

    def update_file(self, url):
        entry = self.update_files.get(url)
        if entry is None:
            return None
        return Reply(entry[2], "application/octet-stream")


# Replies in Windows-1250 with its declaration, and the one sent without a declaration (the services
# may leave it out; their documents are Windows-1250 then). The end-of-day replies are Windows-1250 too.
WINDOWS_1250_REPLIES = {API + "get_shares_list.php", API + "get_archived_shares_list.php",
                        API + "get_subfilters_list.php", API + "get_shares_in_subfilter.php",
                        API + "get_database_fix_list.php", API + "get_database_fix_data.php"}
UNDECLARED_WINDOWS_1250 = {API + "get_newconnect_shares_list.php"}

SIMPLE_LISTS = {
    API + "get_shares_list.php": ("get_shares_list", lambda d: [
        [("name", s.name), ("ticker", s.ticker)] for s in d.shares if not s.archived]),
    API + "get_archived_shares_list.php": ("get_archived_shares_list", lambda d: [
        [("name", s.name), ("ticker", s.ticker)] for s in d.shares if s.archived]),
    API + "get_newconnect_shares_list.php": ("get_newconnect_shares_list", lambda d: [
        [("name", s.name), ("ticker", s.ticker)] for s in d.nc_shares if not s.archived]),
    API + "get_archived_newconnect_shares_list.php": ("get_archived_newconnect_shares_list", lambda d: [
        [("name", s.name), ("ticker", s.ticker)] for s in d.nc_shares if s.archived]),
    API + "get_indices_list.php": ("get_indices_list", lambda d: [[("name", i.name)] for i in d.indices]),
    API + "get_futures_list.php": ("get_futures_list", lambda d: [
        [("name", f.name), ("type", f.extra["type"])] for f in d.futures if not f.archived]),
    API + "get_archived_futures_list.php": ("get_archived_futures_list", lambda d: [
        [("name", f.name), ("type", f.extra["type"])] for f in d.futures if f.archived]),
    API + "get_world_indices_list.php": ("get_world_indices_list", lambda d: [
        [("name", w.name), ("type", w.extra["type"])] for w in d.world_indices]),
    API + "get_investment_funds_list.php": ("get_investment_funds_list", lambda d: [
        [("name", f.name), ("type", f.extra["type"]), ("db_id", f.extra["db_id"])] for f in d.investment_funds]),
    API + "get_pension_funds_list.php": ("get_pension_funds_list", lambda d: [
        [("name", f.name)] for f in d.pension_funds]),
    API + "get_etf_list.php": ("get_etf_list", lambda d: [[("name", e.name)] for e in d.etfs if not e.archived]),
    API + "get_archived_etf_list.php": ("get_archived_etf_list", lambda d: [
        [("name", e.name)] for e in d.etfs if e.archived]),
    API + "get_currency_list.php": ("get_currency_list", lambda d: [[("name", c.name)] for c in d.currencies]),
    API + "get_avg_nbp_list.php": ("get_avg_nbp_list", lambda d: [
        [("name", r.name), ("country", r.extra["country"])] for r in d.nbp_rates]),
    API + "get_subfilters_list.php": ("get_subfilters_list", lambda d: [
        [("name", n), ("source", s)] for n, s, _ in d.subfilters]),
    API + "get_quotations_changes.php": ("get_quotations_changes", lambda d: d.quotation_changes()),
}

INTRADAY = {API + "get_%s_quotations_since.php" % word: ("get_%s_quotations_since" % word, kind) for word, kind in [
    ("shares", "shrs"), ("newconnect_shares", "ncon"), ("indices", "inds"), ("futures", "futr"),
    ("world_indices", "widx"), ("etf", "etf"), ("currency", "curr"), ("avg_nbp", "anbp"),
    ("investment_funds", "ifun"), ("pension_funds", "pension")]}

ACTIONS = {API + "get_%s_information_since.php" % kind: ("get_%s_information_since" % kind, kind)
           for kind in ("dividend", "split", "issuance", "call")}

SERVICE_ROUTES = {
    API + "get_shares_in_subfilter.php": Service.shares_in_subfilter,
    API + "get_database_fix_list.php": Service.fix_list,
    API + "get_database_fix_data.php": Service.fix_data,
    SERVICE + "api.php": Service.json_rpc,
    SERVICE + "get_uid/": Service.get_uid,
    API + "get_messages.php": Service.get_messages,
    API + "export_user_data.php": Service.export_user_data,
    API + "get_exported_user_data.php": Service.exported_user_data,
    SERVICE + "user_account/user_login.php": Service.login,
    SERVICE + "user_account/get_nick.php": Service.get_nick,
    SERVICE + "user_account/reset_password.php": Service.reset_password,
    SERVICE + "user_account/resend_activation_email.php": Service.resend_activation,
    SERVICE + "user_account/is_nick_avaliable.php": Service.nick_available,
    SERVICE + "user_account/create_account.php": Service.create_account,
    SERVICE + "user_account/change_password.php": Service.change_password,
    SERVICE + "feedback/send_feedback_message.php": Service.feedback,
    SERVICE + "chat/register_chat_user.php": lambda *a: chat_route("register_chat_user.php", Service.chat_register, *a),
    SERVICE + "chat/send_chat_message.php": lambda *a: chat_route("send_chat_message.php", Service.chat_send, *a),
    SERVICE + "chat/get_chat_user_number.php": lambda *a: chat_route("get_chat_user_number.php", Service.chat_user_number, *a),
    SERVICE + "chat/get_chat_users_list.php": lambda *a: chat_route("get_chat_users_list.php", Service.chat_users_list, *a),
    SERVICE + "chat/get_chat_messages.php": lambda *a: chat_route("get_chat_messages.php", Service.chat_messages_since, *a),
    UPDATE_BASE + "update.php": Service.update_list,
}


# --------------------------------------------------------------------------------------------
# The program's web site (the web_host setting): small pages of our own, so that the welcome
# page's panes, help, the manual and the tutorial show something
# --------------------------------------------------------------------------------------------

WEB_PAGES = {
    "/": ("Dazorez", "Strona programu Dazorez (serwis testowy)."),
    "/dz_news_standard/": ("Aktualności Dazorez", "Nowa wersja programu Dazorez jest już dostępna. "
                           "Serwis testowy podaje tu aktualności programu."),
    "/dz_comments/": ("Komentarz giełdowy", "Sesja na GPW zakończyła się wzrostami. "
                      "Serwis testowy podaje tu komentarze rynkowe."),
    "/dz_nc_comments/": ("Komentarz NewConnect", "Na rynku NewConnect przeważały spadki. "
                         "Serwis testowy podaje tu komentarze z NewConnect."),
    "/instrukcja_obslugi": ("Instrukcja obsługi", "Instrukcja obsługi programu Dazorez."),
    "/pages/edukacja/obsluga_programu": ("Pierwsze kroki", "Pierwsze kroki z programem Dazorez: "
                                         "pobierz notowania, wybierz walor i otwórz wykres."),
    "/edukacja": ("Edukacja", "Samouczek inwestora."),
    "/pages/edukacja/analiza_techniczna/wskazniki": ("Wskaźniki", "Opisy wskaźników analizy technicznej."),
    "/pomoc": ("Pomoc", "Pomoc programu Dazorez."),
    "/forum": ("Forum", "Forum użytkowników programu Dazorez."),
    "/wyszukiwarka": ("Wyszukiwarka", "Wyszukiwarka serwisu Dazorez."),
    "/appupdatechanges": ("Nowa wersja", "Zmiany w tej wersji programu Dazorez."),
}
SEARCH_PAGE = "/pages/wyszukiwarka/keyword:"


def html_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def text_page(title, text):
    """A page of the site with a heading and one paragraph."""
    body = ('<!DOCTYPE html>\n<html lang="pl"><head><meta charset="UTF-8"><title>%s</title></head>\n'
            '<body style="font-family: sans-serif; font-size: 13px; margin: 8px">\n<h3>%s</h3>\n<p>%s</p>\n'
            '</body></html>\n' % (html_text(title), html_text(title), html_text(text)))
    return Reply(body.encode("utf-8"), "text/html; charset=UTF-8")


def web_page(path, q):
    """A page of the web site, or None for a path that is not one."""
    page = site_test_page(path, q)
    if page is not None:
        return page
    if path == "/apphelp":
        title = "Pomoc: " + q.get("topic", "")
        text = "Opis tematu pomocy %s%s." % (q.get("topic", ""),
                                            (", część " + q["section"]) if q.get("section") else "")
    elif path.startswith(SEARCH_PAGE):
        title, text = "Wyszukiwarka", "Wyniki wyszukiwania: " + path[len(SEARCH_PAGE):]
    elif path in WEB_PAGES:
        title, text = WEB_PAGES[path]
    else:
        return None
    return text_page(title, text)


# --------------------------------------------------------------------------------------------
# News: the items of "getInformationSet", its switches, the item page, the company profile and
# the two news pages of the program's web site
# --------------------------------------------------------------------------------------------

NEWS_CONTROL = "/__test/news"
NEWS_MODES = ("normal", "error", "bad_id", "no_date", "unparsable")
NEWS_ITEM_PAGE = "/dazorez/info/"
NEWS_PROFILE_PAGE = "/profile/"
NEWS_TAB_PAGES = {
    "/appinformation_tab1": ("Wiadomości", "Najnowsze wiadomości z rynku (serwis testowy)."),
    "/appinformation_tab2": ("@PAPBiznes", "Wiadomości agencji (serwis testowy)."),
}
# The web site's pages read their query in UTF-8, as a web view writes it.
UTF8_QUERY_PAGES = frozenset([NEWS_PROFILE_PAGE, SERVICE + "chat/send_chat_message.php"])


def news_state(service):
    with service.lock:
        if not hasattr(service, "news_mode"):
            service.news_mode = "normal"
            service.news_limit = None
        return service


def news_items(service, stock_type, stock_name):
    """Every news item of an instrument: the generated ones, a title with an apostrophe, a quotation
    mark and a semicolon, an id given twice on one day (the first one counts) and an id given on two
    days. Sorted by date, so that items "since" a date are a tail of the list."""
    items = service.data.news(stock_type, stock_name)
    if not items:
        return []
    base = items[0]["id"]
    day = service.data._day

    def item(offset, number, kind, when, title):
        return {"id": base + number, "type": kind, "subtype": "RB" if kind == "espi" else "EBI",
                "date": "%s %s" % (day(offset), when), "title": "%s: %s" % (stock_name, title)}

    items = items + [
        item(-3, 4, "espi", "12:30:00", "Odpowiedź 'Zarządu'; pytania \"akcjonariuszy\" – żółć"),
        item(-1, 5, "espi", "09:00:00", "Korekta raportu okresowego"),
        item(-1, 5, "espi", "16:45:00", "Korekta raportu okresowego – powtórzona"),
        item(-9, 6, "ebi", "10:00:00", "Raport o stosowaniu ładu korporacyjnego"),
        item(-2, 6, "espi", "11:15:00", "Zmiana terminu publikacji raportu"),
    ]
    return sorted(items, key=lambda i: i["date"])


def news_reply(service, params, call_id, reply):
    news_state(service)
    with service.lock:
        mode, limit = service.news_mode, service.news_limit
    if mode == "unparsable":
        return Reply('{"jsonrpc": "2.0", "result": {"data": [', "application/json; charset=UTF-8")
    if mode == "error":
        return reply({"jsonrpc": "2.0", "error": {"code": 500, "message": "Usługa chwilowo niedostępna"},
                      "id": call_id})
    start = params.get("start", "")
    data = [dict(i) for i in news_items(service, params.get("stockType", ""), params.get("stockName", ""))
            if i["date"] > start]
    if limit is not None:
        data = data[:limit]
    if mode == "bad_id" and len(data) > 1:
        data[1]["id"] = "abc"
    if mode == "no_date" and len(data) > 1:
        del data[1]["date"]
    return reply({"jsonrpc": "2.0", "result": {"data": data}, "id": call_id})


def news_control(service, q):
    mode = q.get("mode", "normal")
    if mode not in NEWS_MODES:
        return Reply("modes: %s\n" % ", ".join(NEWS_MODES), "text/plain; charset=UTF-8", "400 Bad Request")
    try:
        limit = int(q["limit"]) if q.get("limit") else None
    except ValueError:
        return Reply("bad limit\n", "text/plain; charset=UTF-8", "400 Bad Request")
    news_state(service)
    with service.lock:
        service.news_mode, service.news_limit = mode, limit
    return Reply("OK\n", "text/plain; charset=UTF-8")


def news_page(path, q):
    """The item page, a company's profile or one of the two news pages; None for another path."""
    if path == NEWS_ITEM_PAGE:
        title = "Informacja %s" % q.get("id", "")
        text = "Treść komunikatu %s nr %s." % (q.get("type", "").upper() or "PAP", q.get("id", ""))
    elif path == NEWS_PROFILE_PAGE:
        title = "Profil spółki %s" % q.get("name", "")
        text = "Dane spółki %s: zarząd, akcjonariat, wyniki finansowe." % q.get("name", "")
    elif path in NEWS_TAB_PAGES:
        title, text = NEWS_TAB_PAGES[path]
    else:
        return None
    return text_page(title, text)


# --------------------------------------------------------------------------------------------
# Pages of the web site that answer the program's dialogs and browser: a message and a survey
# whose script functions record their calls, a page that opens a new window, files offered for
# download, a failing advert, and stand-ins for the outside sites the program links to
# --------------------------------------------------------------------------------------------

SITE_CALLS = "/dazorez/strona/wywolanie"   # recorded like every request: ?call=received|vote|refuse
DOWNLOADS = "/pliki/"
OUTSIDE = "/zewnetrzne/"


def download_content(name):
    """The bytes of a file offered for download: the same for every run."""
    return ("Plik %s z serwisu testowego Dazorez.\n" % name).encode("utf-8") * 64


# file name -> (content type, sets a cookie)
DOWNLOAD_FILES = {
    "raport.xls": ("application/vnd.ms-excel", True),
    "archiwum.zip": ("application/zip", True),
    "RAPORT.PDF": ("application/pdf", True),
    "dane.csv": ("application/octet-stream", False),
    "przerwany.pdf": ("application/octet-stream", False),
}


def site_script_page(title, script, body_html):
    body = ('<!DOCTYPE html>\n<html lang="pl"><head><meta charset="UTF-8"><title>%s</title>\n'
            '<script type="text/javascript">\nfunction record(call) {\n'
            '  var request = new XMLHttpRequest();\n'
            '  request.open("GET", "%s?call=" + call, false);\n  request.send(null);\n}\n%s\n</script></head>\n'
            '<body style="font-family: sans-serif; font-size: 13px; margin: 8px">%s</body></html>\n'
            % (html_text(title), SITE_CALLS, script, body_html))
    return Reply(body.encode("utf-8"), "text/html; charset=UTF-8")


def site_test_page(path, q):
    if path == SITE_CALLS:
        return Reply("OK\n")
    if path == "/dazorez/wiadomosc":
        return site_script_page("Wiadomość", "function received() { record('received'); }",
                                "<h3>Wiadomość dla użytkowników</h3><p>Nowe notowania NewConnect są już "
                                "dostępne w programie Dazorez.</p>")
    if path == "/dazorez/ankieta":
        answer = q.get("glos", "ok").replace("\\", "").replace("'", "")
        return site_script_page("Ankieta",
                                "function vote() { record('vote'); return '%s'; }\n"
                                "function refuse() { record('refuse'); }" % answer,
                                "<h3>Ankieta</h3><p>Z których funkcji programu korzystasz najczęściej?</p>"
                                "<p><input type='radio' name='a' checked> wykresy<br><input type='radio' name='a'> "
                                "portfel<br><input type='radio' name='a'> alerty</p>")
    if path == "/dazorez/nowe_okno":
        return site_script_page("Nowe okno", "function openWindow(address) { window.open(address); }",
                                '<p><a id="link" target="_blank" href="/wyszukiwarka">Wyszukiwarka w nowym oknie</a></p>')
    if path.startswith(DOWNLOADS) and path[len(DOWNLOADS):] in DOWNLOAD_FILES:
        name = path[len(DOWNLOADS):]
        content_type, cookie = DOWNLOAD_FILES[name]
        reply = Reply(download_content(name), content_type)
        if cookie:
            reply.extra_head = "Set-Cookie: sesja=test%s; Path=/\r\n" % len(name)
        return reply
    if path == "/dazorez/przekierowanie":
        # A page moved elsewhere: 302 to the address given, whatever its scheme (plain http too).
        reply = Reply("<html><body>Moved</body></html>", "text/html; charset=UTF-8", "302 Found")
        reply.extra_head = "Location: %s\r\n" % "".join(c for c in q.get("do", "/") if c >= " " and c != "\x7f")
        return reply
    if path == "/dazorez/reklama_zepsuta.html":
        return RawReply(b"")  # the connection closes without a reply
    if path.startswith(OUTSIDE):
        name = path[len(OUTSIDE):]
        return Reply(('<!DOCTYPE html>\n<html lang="pl"><head><meta charset="UTF-8"><title>%s</title></head>'
                      '<body style="font-family: sans-serif">Strona zastępcza: %s</body></html>\n'
                      % (html_text(name), html_text(name))).encode("utf-8"), "text/html; charset=UTF-8")
    return None


# --------------------------------------------------------------------------------------------
# Account paths: the sids issued, and switches that make one account
# path answer with a chosen body
# --------------------------------------------------------------------------------------------

ACCOUNT = SERVICE + "user_account/"
ACCOUNT_CONTROL = "/__test/account/"
ACCOUNT_PRESETS = ("crlf", "script", "html", "no_head", "nothing")


class RawReply(Reply):
    """Bytes sent exactly as they are: no head is added."""

    def __init__(self, raw):
        Reply.__init__(self, raw)
        self.raw = raw


def account_state(service):
    with service.lock:
        if not hasattr(service, "account_switches"):
            service.account_switches = {}   # path -> [preset or None, body bytes, remaining count or None]
            service.issued_sids = []
            service.new_accounts_active = True
            service.refused_logins = set()
        return service


def take_account_switch(service, path):
    account_state(service)
    with service.lock:
        switch = service.account_switches.get(path)
        if switch is None:
            return None
        preset, body, count = switch
        if count is not None:
            if count <= 1:
                del service.account_switches[path]
            else:
                switch[2] = count - 1
        return preset, body


def echoed_request(path, q):
    """The request line as an error page of a web server echoes it (secrets included)."""
    return "GET %s?%s HTTP/1.0" % (path, "&".join("%s=%s" % (k, v) for k, v in q.items()))


def switched_reply(path, q, reply, switch):
    preset, body = switch
    if preset is None:
        return Reply(body)
    if preset == "crlf":
        return Reply(reply.body.replace(b"\n", b"\r\n"), reply.content_type)
    if preset == "script":
        return Reply(reply.body + b'<script type="text/javascript">var a = "NO";</script>\n', reply.content_type)
    if preset == "html":
        return Reply("<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server Error"
                     "</h1><p>%s</p></body></html>\n" % echoed_request(path, q), "text/html", "500 Internal Server Error")
    if preset == "no_head":
        return RawReply(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + reply.body)
    return RawReply(b"")  # nothing


def account_route(path, handler):
    def route(service, method, q, body):
        switch = take_account_switch(service, path)
        reply = handler(service, method, q, body)
        if switch is not None:
            return switched_reply(path, q, reply, switch)
        if path == ACCOUNT + "user_login.php" and reply.body.startswith(b"LOGIN OK\n"):
            with service.lock:
                service.issued_sids.append(reply.body.split(b"\n")[1].decode("ascii"))
        if path == ACCOUNT + "create_account.php" and reply.body.startswith(b"OK") and \
                not service.new_accounts_active:
            with service.lock:
                service.accounts[q.get("user_login", "")]["active"] = False
                service._save_state()
        return reply
    return route


def account_control(service, path, q):
    account_state(service)

    def text(body, status="200 OK"):
        return Reply(body, "text/plain; charset=UTF-8", status)

    if path == ACCOUNT_CONTROL + "reply":
        target, preset = q.get("path", ""), q.get("preset")
        if not target.startswith(SERVICE) or (preset is not None and preset not in ACCOUNT_PRESETS):
            return text("bad path or preset; presets: %s\n" % ", ".join(ACCOUNT_PRESETS), "400 Bad Request")
        try:
            count = int(q["count"]) if q.get("count") else None
        except ValueError:
            return text("bad count\n", "400 Bad Request")
        with service.lock:
            service.account_switches[target] = [preset, q.get("body", "").encode("utf-8"), count]
        return text("OK\n")
    if path == ACCOUNT_CONTROL + "clear":
        with service.lock:
            service.account_switches.clear()
            service.new_accounts_active = True
            service.refused_logins.clear()
        return text("OK\n")
    if path == ACCOUNT_CONTROL + "refuse":
        with service.lock:
            service.refused_logins.add(q.get("login", ""))
        return text("OK\n")
    if path == ACCOUNT_CONTROL + "sids":
        with service.lock:
            return text("".join(sid + "\n" for sid in service.issued_sids))
    if path == ACCOUNT_CONTROL + "new_active":
        with service.lock:
            service.new_accounts_active = q.get("active", "1") != "0"
        return text("OK\n")
    return text("unknown control path\n", "404 Not Found")


for _path in ("user_login.php", "get_nick.php", "reset_password.php", "resend_activation_email.php",
              "is_nick_avaliable.php", "create_account.php", "change_password.php"):
    SERVICE_ROUTES[ACCOUNT + _path] = account_route(ACCOUNT + _path, SERVICE_ROUTES[ACCOUNT + _path])
for _path in (SERVICE + "get_uid/", API + "get_messages.php", SERVICE + "feedback/send_feedback_message.php"):
    SERVICE_ROUTES[_path] = account_route(_path, SERVICE_ROUTES[_path])


# --------------------------------------------------------------------------------------------
# HTTP over TLS
# --------------------------------------------------------------------------------------------

def decode_value(raw, codec="cp1250"):
    """A query value as the services read it: percent-escapes, then Windows-1250 bytes, with no
    guessing: UTF-8 sent by mistake comes out as other letters (or U+FFFD for bytes the code page
    leaves undefined) and finds nothing. The request line was read as Latin-1, so its characters
    are its bytes. (No path of the services reads one of the texts they hold in UTF-8 from a query.)"""
    data = urllib.parse.unquote_to_bytes(raw.encode("latin-1", errors="replace"))
    return data.decode(codec, errors="replace")


# Bytes to which Windows-1250 gives no character.
UNDEFINED_IN_WINDOWS_1250 = frozenset(b"\x81\x83\x88\x90\x98")


def is_windows_1250(data):
    """Whether a value's bytes are a Windows-1250 text as the program writes it: no byte the code
    page leaves undefined, and not UTF-8 with letters above 127. (The Windows-1250 bytes of Polish
    letters never form UTF-8: "ł" is the lone byte 0xB3; in UTF-8 it is 0xC5 0x82, which Windows-1250
    would read as "Ĺ‚".)"""
    if any(byte in UNDEFINED_IN_WINDOWS_1250 for byte in data):
        return False
    if all(byte < 0x80 for byte in data):
        return True
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return True
    return False


class Query(dict):
    """The query's values by key, and which of them were not Windows-1250."""

    def __init__(self):
        dict.__init__(self)
        self.not_windows_1250 = set()

    def account_text(self, key):
        """A login or nick of an account path, read strictly: None when it did not come in
        Windows-1250; the empty text when it is missing."""
        return None if key in self.not_windows_1250 else self.get(key, "")


def parse_target(target):
    """Path and query of a request target. The user-data export puts a second '?' before the
    identification query, so both '?' and '&' separate pairs; the first value of a key wins."""
    path, _, query = target.partition("?")
    # The tests' own control paths speak UTF-8, as the tests hold their texts.
    codec = "utf-8" if path.startswith("/__test") or path in UTF8_QUERY_PAGES else "cp1250"
    values = Query()
    for pair in query.replace("?", "&").split("&"):
        if not pair:
            continue
        key, _, value = pair.partition("=")
        key = decode_value(key, codec)
        if key in values:
            continue
        values[key] = decode_value(value, codec)
        if not is_windows_1250(urllib.parse.unquote_to_bytes(value.encode("latin-1", errors="replace"))):
            values.not_windows_1250.add(key)
    return decode_value(path), values


# --------------------------------------------------------------------------------------------
# Chat switches: replies in the forms a real chat service or its error pages take
# --------------------------------------------------------------------------------------------

CHAT = SERVICE + "chat/"
CHAT_CONTROL = "/__test/chat/"
# mode -> (the chat paths it concerns, how it changes their reply)
CHAT_MODES = {
    "error": ({"get_chat_messages.php"}, lambda body: b"ERROR\n"),
    "crlf": ({"get_chat_messages.php", "get_chat_users_list.php", "get_chat_user_number.php"},
             lambda body: body.replace(b"\n", b"\r\n")),
    "script": ({"get_chat_messages.php", "get_chat_users_list.php"},
               lambda body: body.rstrip(b"\n") + b'<script type="text/javascript">var tail = "1\nX\nY";</script>\n'),
    "zero": ({"get_chat_messages.php"}, lambda body: b"0\n"),
    "negative": ({"get_chat_messages.php"}, lambda body: b"-2\nA\nB\nC\n"),
    # Users lists whose count the lines do not bear out.
    "users_most": ({"get_chat_users_list.php"}, lambda body: b"2147483647\nA\nB\nC\nD\nE\n"),
    "users_beyond": ({"get_chat_users_list.php"}, lambda body: b"2147483648\nA\nB\n"),
    "users_short": ({"get_chat_users_list.php"}, lambda body: b"4\nAnia\nBartek\nCelina\n"),
    "users_negative": ({"get_chat_users_list.php"}, lambda body: b"-1\nA\n"),
    "users_word": ({"get_chat_users_list.php"}, lambda body: b"trzy\nA\nB\nC\n"),
    "users_blank": ({"get_chat_users_list.php"}, lambda body: b""),
    "taken": ({"register_chat_user.php"}, lambda body: b"TAKEN\n"),
    "registred_space": ({"register_chat_user.php"}, lambda body: b"REGISTRED \n"),
    "unconfirmed": ({"send_chat_message.php"}, lambda body: b"NOT SENT\n"),
}


def chat_state(service):
    with service.lock:
        if not hasattr(service, "chat_switch"):
            service.chat_switch = None  # [mode, remaining count or None]
            service.chat_start = (list(service.chat_users), list(service.chat_messages), service.chat_stamp)
        return service


def chat_route(name, handler, service, method, q, body):
    reply = handler(service, method, q, body)
    chat_state(service)
    with service.lock:
        switch = service.chat_switch
        if switch is None:
            return reply
        mode, count = switch
        paths, change = CHAT_MODES[mode]
        if name not in paths:
            return reply
        if count is not None:
            if count <= 1:
                service.chat_switch = None
            else:
                switch[1] = count - 1
    return Reply(change(reply.body), reply.content_type)


def chat_control(service, path, q):
    def text(body, status="200 OK"):
        return Reply(body, "text/plain; charset=UTF-8", status)

    chat_state(service)
    with service.lock:
        if path == CHAT_CONTROL + "reply":
            mode = q.get("mode", "")
            if mode == "none":
                service.chat_switch = None
                return text("OK\n")
            if mode not in CHAT_MODES:
                return text("modes: %s, none\n" % ", ".join(CHAT_MODES), "400 Bad Request")
            service.chat_switch = [mode, int(q["count"]) if q.get("count") else None]
            return text("OK\n")
        if path == CHAT_CONTROL + "users":
            service.chat_users = [n for n in q.get("nicks", "").split(",") if n]
            service.chat_stamp += 1
            return text("OK\n")
        if path == CHAT_CONTROL + "message":
            service.chat_messages.append((q.get("text", ""), q.get("nick", ""), q.get("date", "")))
            return text("OK\n")
        if path == CHAT_CONTROL + "reset":
            users, messages, stamp = service.chat_start
            service.chat_users, service.chat_messages = list(users), list(messages)
            service.chat_stamp = stamp + 1000
            service.chat_switch = None
            return text("OK\n")
    return text("unknown control path\n", "404 Not Found")


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        server = self.server
        try:
            conn = server.tls.wrap_socket(self.request, server_side=True)
        except (ssl.SSLError, OSError):
            return  # a client that does not trust our CA, or speaks no TLS
        conn.settimeout(30)
        try:
            raw = self.read_request(conn)
            if raw is not None:
                self.answer(conn, raw)
            # Send close_notify but do not wait for the client's: the client reads until we close.
            conn.setblocking(False)
            conn.unwrap()
        except (Dropped, OSError, ssl.SSLError, ValueError):
            pass  # a dropped reply, a client gone early, or no close_notify sent: nothing to tell
        finally:
            conn.close()

    @staticmethod
    def read_request(conn):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(65536)
            if not chunk:
                return data or None
            data += chunk
            if len(data) > 1 << 20:
                return data
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                try:
                    length = int(value.strip())
                except ValueError:
                    length = 0
        while len(body) < length:
            chunk = conn.recv(65536)
            if not chunk:
                break
            body += chunk
        return head + b"\r\n\r\n" + body

    def answer(self, conn, raw):
        service = self.server.service
        head, _, body = raw.partition(b"\r\n\r\n")
        request_line = head.split(b"\r\n", 1)[0].decode("latin-1")
        parts = request_line.split(" ")
        if len(parts) < 2:
            send(conn, Reply("<html><body>Bad Request</body></html>", "text/html", "400 Bad Request"))
            return
        method, target = parts[0], parts[1]
        path, query = parse_target(target)
        if path.startswith("/__test/"):
            send(conn, control(service, path, query))
            return
        with service.lock:
            service.requests.append(raw)
            failure = self.take_failure(service, path, query)
        if service.args.record:
            with service.lock, open(service.args.record, "a", encoding="utf-8") as out:
                out.write(json.dumps({"raw_b64": base64.b64encode(raw).decode("ascii"),
                                      "request_line": request_line}) + "\n")
        if failure and failure[0] == "refuse":
            # Refused before anything the request asks for is done.
            send(conn, error_page())
            return
        if path.startswith(UPDATE_BASE) and path != UPDATE_BASE + "update.php":
            reply = service.update_file(path[len(UPDATE_BASE):]) or Reply(
                "<html><body>Not Found</body></html>", "text/html", "404 Not Found")
        else:
            try:
                reply = service.handle(method, path, query, body)
            except Exception as error:  # a fault of ours must show as a server error, not a hang
                print("error on %s: %r" % (request_line, error), file=sys.stderr, flush=True)
                reply = Reply("<html><body>Internal Server Error</body></html>", "text/html",
                              "500 Internal Server Error")
        if failure:
            fail(conn, reply, *failure)
        else:
            send(conn, reply)

    @staticmethod
    def take_failure(service, path, query):
        ticker = query.get("ticker", "")
        keys = ((path, ticker), (path, ""), ("*", ticker), ("*", "")) if ticker else ((path, ""), ("*", ""))
        for key in keys:
            switch = service.failures.get(key)
            if switch is None:
                continue
            mode, count, delay = switch
            if count is not None:
                if count <= 1:
                    del service.failures[key]
                else:
                    service.failures[key] = (mode, count - 1, delay)
            return mode, delay
        return None


class Dropped(Exception):
    """Ends a connection abruptly (reset, no TLS close) for the drop failure mode."""


def head_bytes(reply, length=None):
    return ("HTTP/1.0 %s\r\nServer: Dazorez test service\r\nContent-Type: %s\r\nContent-Length: %d\r\n%s"
            "Connection: close\r\n\r\n" % (reply.status, reply.content_type,
                                           len(reply.body) if length is None else length,
                                           getattr(reply, "extra_head", ""))).encode("ascii")


def send(conn, reply):
    # In pieces: the socket's timeout bounds each sendall as a whole, and a client that reads a long
    # reply while it stores it takes longer than that for all of it.
    raw = getattr(reply, "raw", None)  # an account switch's reply sent byte for byte, head or not
    data = memoryview(raw if raw is not None else head_bytes(reply) + reply.body)
    for at in range(0, len(data), SEND_PIECE):
        conn.sendall(data[at:at + SEND_PIECE])


def middle(body):
    """A cut point near the middle of a body, at the start of a line where there is one."""
    half = len(body) // 2
    line = body.rfind(b"\n", 0, half)
    return line + 1 if line > 0 else half


def error_page():
    return Reply("<html><head><title>503 Service Unavailable</title></head><body><h1>Service Unavailable"
                 "</h1><p>The server is temporarily unable to service your request.</p></body></html>\n",
                 "text/html", "503 Service Unavailable")


def fail(conn, reply, mode, delay_ms):
    body = reply.body
    if mode == "error_page":
        send(conn, error_page())
    elif mode == "bad_xml":
        cut = middle(body)
        send(conn, Reply(body[:cut] + b'<DzItem name="broken" <<< not xml >>>\n' + body[cut:], reply.content_type))
    elif mode == "truncated":
        send(conn, Reply(body[:middle(body)], reply.content_type))
    elif mode == "empty":
        send(conn, Reply(b"", reply.content_type))
    elif mode == "script_tail":
        send(conn, Reply(body + b'<script type="text/javascript">var hosting = "advert";</script>\n',
                         reply.content_type))
    elif mode == "slow":
        time.sleep(delay_ms / 1000.0)
        send(conn, reply)
    elif mode == "stall":
        cut = middle(body)
        conn.sendall(head_bytes(reply) + body[:cut])
        time.sleep(delay_ms / 1000.0)
        conn.sendall(body[cut:])
    elif mode == "drop":
        # Half the promised body, then the connection ends without a TLS close: what a lost line
        # or a crashed server looks like to the client.
        conn.sendall(head_bytes(reply) + body[:middle(body)])
        time.sleep(0.2)
        raise Dropped()


def control(service, path, q):
    def text(body, status="200 OK"):
        return Reply(body, "text/plain; charset=UTF-8", status)

    if path == "/__test/health":
        return text("OK\n")
    if path == "/__test/requests":
        with service.lock:
            items = [{"raw_b64": base64.b64encode(r).decode("ascii"),
                      "request_line": r.split(b"\r\n", 1)[0].decode("latin-1")} for r in service.requests]
        return Reply(json.dumps({"requests": items}), "application/json")
    if path == "/__test/requests/clear":
        with service.lock:
            service.requests.clear()
        return text("OK\n")
    if path == "/__test/fail/clear":
        with service.lock:
            service.failures.clear()
        return text("OK\n")
    if path == "/__test/fail":
        target, mode, ticker = q.get("path", ""), q.get("mode", ""), q.get("ticker", "")
        if not target or (mode not in FAIL_MODES and mode != "none"):
            return text("bad path or mode; modes: %s, none\n" % ", ".join(FAIL_MODES), "400 Bad Request")
        try:
            count = int(q["count"]) if q.get("count") else None
            delay = int(q.get("delay_ms") or 3000)
        except ValueError:
            return text("bad count or delay_ms\n", "400 Bad Request")
        with service.lock:
            if mode == "none":
                service.failures.pop((target, ticker), None)
            else:
                service.failures[(target, ticker)] = (mode, count, delay)
        return text("OK\n")
    if path == "/__test/price/clear":
        with service.lock:
            service.prices.clear()
        return text("OK\n")
    if path == "/__test/price":
        kind, wanted = q.get("kind") or "shrs", q.get("name", "")
        if kind not in ("shrs", "ncon", "inds", "futr", "etf"):
            return text("bad kind; kinds: shrs, ncon, inds, futr, etf\n", "400 Bad Request")
        inst = next((i for i in service.data.eod_instruments(kind)
                     if wanted and wanted in (i.name, i.ticker) and not i.archived), None)
        if inst is None:
            return text("no such instrument\n", "404 Not Found")
        with service.lock:
            if q.get("price") == "none":
                service.prices.pop((kind, inst.name), None)
                return text("OK\n")
        try:
            price = float(q.get("price", ""))
        except ValueError:
            return text("bad price\n", "400 Bad Request")
        if not price > 0:
            return text("bad price\n", "400 Bad Request")
        with service.lock:
            service.prices[(kind, inst.name)] = round(price, 2)
        return text("OK\n")
    if path == "/__test/account":
        if not q.get("login"):
            return text("login missing\n", "400 Bad Request")
        sid = service.add_account(q["login"], q.get("password", ""), q.get("nick", ""), q.get("active", "1") != "0")
        return text(sid + "\n")
    if path.startswith(ACCOUNT_CONTROL):
        return account_control(service, path, q)
    if path == NEWS_CONTROL:
        return news_control(service, q)
    if path.startswith(CHAT_CONTROL):
        return chat_control(service, path, q)
    return text("unknown control path\n", "404 Not Found")


class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64


def parse_args(argv):
    today = datetime.date.today()
    last_weekday = today - datetime.timedelta(days=max(0, today.weekday() - 4))
    p = argparse.ArgumentParser(description="Dazorez test service (HTTPS on 127.0.0.1 only)")
    p.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 picks a free one")
    p.add_argument("--cert", required=True, help="server certificate (PEM), from make_test_ca.sh")
    p.add_argument("--key", required=True, help="server key (PEM)")
    p.add_argument("--seed", type=int, default=1, help="seed of the generated data")
    p.add_argument("--end-date", default=last_weekday.isoformat(),
                   help="newest trading day served (YYYY-MM-DD); default: the last weekday up to today")
    p.add_argument("--eod-days", type=int, default=750, help="trading days of history per instrument")
    p.add_argument("--shares", type=int, default=len(SHARE_NAMES), help="number of active shares")
    p.add_argument("--xml-encoding", choices=("mixed", "utf-8", "windows-1250"), default="mixed",
                   help="encoding of the XML replies; mixed: Windows-1250 for the share, subfilter, fix and "
                        "end-of-day replies, undeclared Windows-1250 for the NewConnect list, UTF-8 for the rest")
    p.add_argument("--login-servers", type=int, default=2, help="servers listed in a login reply")
    p.add_argument("--update-version", default="0.9.5.1", help="program version the update list offers")
    p.add_argument("--intraday-walk", action="store_true",
                   help="current quotations move: each request sees the prices a seeded walk from the last "
                        "session's close has reached by then, and that session, in progress, has no end-of-day "
                        "bar served (without it every request sees the closes)")
    p.add_argument("--record", help="also append every service request to this file (JSON lines)")
    p.add_argument("--state", help="keep the accounts and stored documents in this file, so that a later run "
                                   "with the same file knows them; without it they last as long as the run")
    p.add_argument("--exit-with-parent", action="store_true", help="stop when the starting process goes away")
    args = p.parse_args(argv)
    datetime.date.fromisoformat(args.end_date)
    if args.eod_days < 1 or args.shares < 1:
        p.error("--eod-days and --shares must be at least 1")
    return args


def watch_parent(parent):
    while True:
        time.sleep(1)
        if os.getppid() != parent:
            os._exit(0)


def main(argv):
    args = parse_args(argv)
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.minimum_version = ssl.TLSVersion.TLSv1_2
    tls.load_cert_chain(args.cert, args.key)
    server = Server(("127.0.0.1", args.port), Handler)  # loopback only, never another address
    server.tls = tls
    server.service = Service(args)
    print("PORT %d" % server.server_address[1], flush=True)
    if args.exit_with_parent:
        threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main(sys.argv[1:])
