<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>CairoFonts</name>
    <message>
        <source>Fonte não encontrada: %1</source>
        <translation>Font not found: %1</translation>
    </message>
    <message>
        <source>Fonte ilegível: %1</source>
        <translation>Unreadable font: %1</translation>
    </message>
</context>
<context>
    <name>CairoPdfSurface</name>
    <message>
        <source>Falha ao gravar o PDF (%1)</source>
        <translation>Failed to write the PDF (%1)</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>OutputProgress</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Lendo os dados</source>
        <translation>Reading the data</translation>
    </message>
    <message>
        <source>Gerando página %1</source>
        <translation>Laying out page %1</translation>
    </message>
    <message>
        <source>Gravando página %1 de %2</source>
        <translation>Writing page %1 of %2</translation>
    </message>
    <message>
        <source>Gravando linha %1</source>
        <translation>Writing row %1</translation>
    </message>
    <message>
        <source>Gravando linha %1 de %2</source>
        <translation>Writing row %1 of %2</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>PageThumbnails</name>
    <message>
        <source>Miniaturas</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Miniaturas das páginas</source>
        <translation>Page thumbnails</translation>
    </message>
</context>
<context>
    <name>PeriodComparison</name>
    <message>
        <source>Cabeças</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>Peso (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>Valor Compra</source>
        <translation>Purchase Value</translation>
    </message>
    <message>
        <source>R$/@</source>
        <translation>R$/@</translation>
    </message>
    <message>
        <source>R$/kg</source>
        <translation>R$/kg</translation>
    </message>
    <message>
        <source>Frete por cabeça</source>
        <translation>Freight per head</translation>
    </message>
    <message>
        <source>Comissão por cabeça</source>
        <translation>Commission per head</translation>
    </message>
</context>
<context>
    <name>PeriodPresets</name>
    <message>
        <source>Este mês</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>Mês passado</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>Últimos 30 dias</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>Ano até hoje</source>
        <translation>Year to date</translation>
    </message>
</context>
<context>
    <name>PrintedWorkbook</name>
    <message>
        <source>Total do dia</source>
        <translation>Day total</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>R$/@ %1</source>
        <translation>R$/@ %1</translation>
    </message>
    <message>
        <source>R$/@ média do período</source>
        <translation>R$/@ period average</translation>
    </message>
    <message>
        <source>Cabeças</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>Cabeças, média por dia</source>
        <translation>Head, average per day</translation>
    </message>
    <message>
        <source>Preço médio por arroba (R$/@) por data de abate</source>
        <translation>Average price per arroba (R$/@) by slaughter date</translation>
    </message>
    <message>
        <source>R$/@</source>
        <translation>R$/@</translation>
    </message>
    <message>
        <source>Cabeças por data de abate</source>
        <translation>Head by slaughter date</translation>
    </message>
    <message>
        <source>Comparação de períodos</source>
        <translation>Period comparison</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Período do relatório (%1)</source>
        <translation>Report period (%1)</translation>
    </message>
    <message>
        <source>Período anterior (%1)</source>
        <translation>Previous period (%1)</translation>
    </message>
    <message>
        <source>Um ano antes (%1)</source>
        <translation>One year earlier (%1)</translation>
    </message>
    <message>
        <source>Diferença sobre o anterior</source>
        <translation>Difference from the previous</translation>
    </message>
    <message>
        <source>Diferença sobre um ano antes</source>
        <translation>Difference from one year earlier</translation>
    </message>
    <message>
        <source>Resumo</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Comparação</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>(sem sexo)</source>
        <translation>(no sex)</translation>
    </message>
</context>
<context>
    <name>PurchaseChartPainter</name>
    <message>
        <source>Preço médio por arroba e cabeças por data de abate</source>
        <translation>Average price per arroba and head by slaughter date</translation>
    </message>
    <message>
        <source>Nenhuma compra no período.</source>
        <translation>No purchases in the period.</translation>
    </message>
    <message>
        <source>R$/@</source>
        <translation>R$/@</translation>
    </message>
    <message>
        <source>Média do período: %1</source>
        <translation>Period average: %1</translation>
    </message>
    <message>
        <source>Cabeças</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>Média por dia: %1</source>
        <translation>Average per day: %1</translation>
    </message>
</context>
<context>
    <name>PurchaseChartPanel</name>
    <message>
        <source>Comparar</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>O resumo por sexo do período ao lado do período anterior e do mesmo período um ano antes</source>
        <translation>The period&apos;s summary by sex beside the previous period and the same period one year earlier</translation>
    </message>
    <message>
        <source>O gráfico aparece quando todas as páginas estiverem geradas.</source>
        <translation>The chart appears when every page has been generated.</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Preço por arroba e cabeças por data de abate</source>
        <translation>Price per arroba and head by slaughter date</translation>
    </message>
</context>
<context>
    <name>PurchaseRows</name>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Seller</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Acerto</source>
        <translation>Settlement</translation>
    </message>
    <message>
        <source>Nota Fiscal</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Cabeças</source>
        <translation>Heads</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Preço Unitário</source>
        <translation>Unit Price</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Frete</source>
        <translation>Freight</translation>
    </message>
    <message>
        <source>Comissão</source>
        <translation>Commission</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>Semana de %1</source>
        <translation>Week of %1</translation>
    </message>
    <message>
        <source>(sem vendedor)</source>
        <translation>(no seller)</translation>
    </message>
    <message>
        <source>(sem empresa)</source>
        <translation>(no company)</translation>
    </message>
</context>
<context>
    <name>PurchaseRowsBar</name>
    <message>
        <source>&amp;Agrupar por:</source>
        <translation>&amp;Group by:</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Seller</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Semana</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>&amp;Filtrar:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Digite parte de qualquer coluna</source>
        <translation>Type part of any column</translation>
    </message>
    <message>
        <source>1 linha</source>
        <translation>1 line</translation>
    </message>
    <message>
        <source>%1 linhas</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>%1 de %2 linhas</source>
        <translation>%1 of %2 lines</translation>
    </message>
    <message>
        <source>Organizando as linhas… %1%</source>
        <translation>Arranging the lines… %1%</translation>
    </message>
    <message>
        <source>Lendo as compras… %1 linhas</source>
        <translation>Reading the purchases… %1 lines</translation>
    </message>
</context>
<context>
    <name>SummaryExportFormats</name>
    <message>
        <source>Excel (como impresso)</source>
        <translation>Excel (as printed)</translation>
    </message>
    <message>
        <source>PDF com gráfico</source>
        <translation>PDF with chart</translation>
    </message>
</context>
<context>
    <name>SummaryMail</name>
    <message>
        <source>Resumo de Compra de Animais — %1 a %2</source>
        <translation>Cattle Purchase Summary — %1 to %2</translation>
    </message>
    <message>
        <source>Resumo de Compra de Animais %1 a %2</source>
        <translation>Cattle Purchase Summary %1 to %2</translation>
    </message>
    <message>
        <source>Não foi possível abrir o programa de e-mail deste computador (xdg-email). O relatório foi gravado em:
%1
Anexe este arquivo à mensagem pelo seu programa de e-mail.</source>
        <translation>Could not open this computer&apos;s e-mail program (xdg-email). The report was saved to:
%1
Attach this file to the message in your e-mail program.</translation>
    </message>
    <message>
        <source>Enviar por e-mail…</source>
        <translation>Send by e-mail…</translation>
    </message>
    <message>
        <source>Enviar o relatório por e-mail</source>
        <translation>Send the report by e-mail</translation>
    </message>
    <message>
        <source>Em PDF</source>
        <translation>As PDF</translation>
    </message>
    <message>
        <source>Em planilha (como impresso)</source>
        <translation>As workbook (as printed)</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Páginas contínuas</source>
        <translation>Continuous pages</translation>
    </message>
    <message>
        <source>Páginas uma após a outra, lado a lado quando couberem</source>
        <translation>Pages one after the other, side by side where they fit</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>View the report on video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
</context>
</TS>
