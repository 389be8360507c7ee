#!/usr/bin/python3
"""The same 20,000 lines (40 per date, 500 dates) typeset by ReportLab as a grouped table,
one date per page as our layout places them, with "Página n de m" (two passes), for comparison."""
import datetime, resource, sys, time
from reportlab.lib.pagesizes import A4, landscape
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas
from reportlab.platypus import BaseDocTemplate, Frame, PageTemplate, Table, TableStyle, KeepTogether, Paragraph
from reportlab.lib.styles import getSampleStyleSheet

DATES, PER_DATE = 500, 40

def money(v):
    return f"{v:,.2f}".replace(",", "X").replace(".", ",").replace("X", ".")

def rows():
    start = datetime.date(2023, 3, 1)
    for d in range(DATES):
        day = start + datetime.timedelta(days=d)
        lines = []
        for i in range(PER_DATE):
            heads = 10 + (d * 7 + i * 3) % 40
            weight = heads * (480.0 + (i % 5) * 10.5)
            value = weight * 19.85
            lines.append(["FEMEA" if i % 2 == 0 else "MACHO", money(value), str(heads), money(weight),
                          money(heads * 31.0), money(heads * 12.5), "31,00", money(value / weight),
                          "12,50", money(value / weight * 15), money(weight / heads)])
        yield day.strftime("%d/%m/%Y"), lines

class Numbered(canvas.Canvas):
    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        self.pages = []
    def showPage(self):
        self.pages.append(dict(self.__dict__))
        self._startPage()
    def save(self):
        n = len(self.pages)
        for state in self.pages:
            self.__dict__.update(state)
            self.setFont("Helvetica", 8)
            self.drawString(242 * mm, 8 * mm, f"Página {self._pageNumber} de {n}")
            super().showPage()
        super().save()

def main(out):
    t0 = time.time()
    c0 = time.process_time()
    doc = BaseDocTemplate(out, pagesize=landscape(A4), leftMargin=6.35 * mm, rightMargin=6.35 * mm,
                          topMargin=31 * mm, bottomMargin=11 * mm)
    def header(c, d):
        c.setFont("Helvetica-Bold", 16)
        c.drawString(178 * mm, 190 * mm, "Resumo de Compra de Animais")
        c.setFont("Helvetica", 8)
        c.drawString(7 * mm, 8 * mm, "Norva - Sistemas Corporativos")
    doc.addPageTemplates([PageTemplate(frames=[Frame(doc.leftMargin, doc.bottomMargin, doc.width, doc.height)],
                                       onPage=header)])
    style = TableStyle([("FONT", (0, 0), (-1, -1), "Helvetica", 7), ("ALIGN", (1, 0), (-1, -1), "RIGHT"),
                        ("FONT", (0, 0), (-1, 0), "Helvetica-Bold", 7), ("LINEBELOW", (0, 0), (-1, 0), 0.75, None),
                        ("TOPPADDING", (0, 0), (-1, -1), 0), ("BOTTOMPADDING", (0, 0), (-1, -1), 0)])
    title = getSampleStyleSheet()["Heading4"]
    story = []
    head = ["Sexo", "Valor Compra", "Quantidade", "Peso", "Frete", "Comissão", "Preço Médio Frete",
            "Média Preço@", "Preço Médio Comissão", "Média Peso @", "Média Peso Kg"]
    for day, lines in rows():
        story.append(KeepTogether([Paragraph(day, title), Table([head] + lines, style=style, repeatRows=1)]))
    doc.build(story, canvasmaker=Numbered)
    elapsed = time.time() - t0
    cpu = time.process_time() - c0
    pages = doc.page
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss // 1024
    print(f"reportlab: {DATES * PER_DATE} rows, {pages} pages, total {elapsed * 1000:.0f} ms, cpu {cpu * 1000:.0f} ms, "
          f"{pages / elapsed:.0f} pages/s, peak {peak} MB")

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp/bench-reportlab.pdf")
