<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>CairoFonts</name>
    <message>
        <source>Fonte não encontrada: %1</source>
        <translation>Fuente no encontrada: %1</translation>
    </message>
    <message>
        <source>Fonte ilegível: %1</source>
        <translation>Fuente ilegible: %1</translation>
    </message>
</context>
<context>
    <name>CairoPdfSurface</name>
    <message>
        <source>Falha ao gravar o PDF (%1)</source>
        <translation>Error al grabar el PDF (%1)</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>Aviso</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abortar</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Reintente</translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation>&amp;Pasar por alto</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>N&amp;o a todo</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Sí &amp;a todo</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Ayudar</translation>
    </message>
</context>
<context>
    <name>OutputProgress</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Lendo os dados</source>
        <translation>Leyendo los datos</translation>
    </message>
    <message>
        <source>Gerando página %1</source>
        <translation>Generando página %1</translation>
    </message>
    <message>
        <source>Gravando página %1 de %2</source>
        <translation>Grabando página %1 de %2</translation>
    </message>
    <message>
        <source>Gravando linha %1</source>
        <translation>Grabando línea %1</translation>
    </message>
    <message>
        <source>Gravando linha %1 de %2</source>
        <translation>Grabando línea %1 de %2</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
</context>
<context>
    <name>PageThumbnails</name>
    <message>
        <source>Miniaturas</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Miniaturas das páginas</source>
        <translation>Miniaturas de las páginas</translation>
    </message>
</context>
<context>
    <name>PeriodComparison</name>
    <message>
        <source>Cabeças</source>
        <translation>Cabezas</translation>
    </message>
    <message>
        <source>Peso (kg)</source>
        <translation>Peso (kg)</translation>
    </message>
    <message>
        <source>Valor Compra</source>
        <translation>Valor Compra</translation>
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
        <translation>Flete por cabeza</translation>
    </message>
    <message>
        <source>Comissão por cabeça</source>
        <translation>Comisión por cabeza</translation>
    </message>
</context>
<context>
    <name>PeriodPresets</name>
    <message>
        <source>Este mês</source>
        <translation>Este mes</translation>
    </message>
    <message>
        <source>Mês passado</source>
        <translation>Mes pasado</translation>
    </message>
    <message>
        <source>Últimos 30 dias</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>Ano até hoje</source>
        <translation>Año hasta hoy</translation>
    </message>
</context>
<context>
    <name>PrintedWorkbook</name>
    <message>
        <source>Total do dia</source>
        <translation>Total del día</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>R$/@ %1</source>
        <translation>R$/@ %1</translation>
    </message>
    <message>
        <source>R$/@ média do período</source>
        <translation>R$/@ promedio del período</translation>
    </message>
    <message>
        <source>Cabeças</source>
        <translation>Cabezas</translation>
    </message>
    <message>
        <source>Cabeças, média por dia</source>
        <translation>Cabezas, promedio por día</translation>
    </message>
    <message>
        <source>Preço médio por arroba (R$/@) por data de abate</source>
        <translation>Precio promedio por arroba (R$/@) por fecha de faena</translation>
    </message>
    <message>
        <source>R$/@</source>
        <translation>R$/@</translation>
    </message>
    <message>
        <source>Cabeças por data de abate</source>
        <translation>Cabezas por fecha de faena</translation>
    </message>
    <message>
        <source>Comparação de períodos</source>
        <translation>Comparación de períodos</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Medida</translation>
    </message>
    <message>
        <source>Período do relatório (%1)</source>
        <translation>Período del informe (%1)</translation>
    </message>
    <message>
        <source>Período anterior (%1)</source>
        <translation>Período anterior (%1)</translation>
    </message>
    <message>
        <source>Um ano antes (%1)</source>
        <translation>Un año antes (%1)</translation>
    </message>
    <message>
        <source>Diferença sobre o anterior</source>
        <translation>Diferencia sobre el anterior</translation>
    </message>
    <message>
        <source>Diferença sobre um ano antes</source>
        <translation>Diferencia sobre un año antes</translation>
    </message>
    <message>
        <source>Resumo</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Comparação</source>
        <translation>Comparación</translation>
    </message>
    <message>
        <source>(sem sexo)</source>
        <translation>(sin sexo)</translation>
    </message>
</context>
<context>
    <name>PurchaseChartPainter</name>
    <message>
        <source>Preço médio por arroba e cabeças por data de abate</source>
        <translation>Precio promedio por arroba y cabezas por fecha de faena</translation>
    </message>
    <message>
        <source>Nenhuma compra no período.</source>
        <translation>Ninguna compra en el período.</translation>
    </message>
    <message>
        <source>R$/@</source>
        <translation>R$/@</translation>
    </message>
    <message>
        <source>Média do período: %1</source>
        <translation>Promedio del período: %1</translation>
    </message>
    <message>
        <source>Cabeças</source>
        <translation>Cabezas</translation>
    </message>
    <message>
        <source>Média por dia: %1</source>
        <translation>Promedio por día: %1</translation>
    </message>
</context>
<context>
    <name>PurchaseChartPanel</name>
    <message>
        <source>Comparar</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>O resumo por sexo do período ao lado do período anterior e do mesmo período um ano antes</source>
        <translation>El resumen por sexo del período junto al período anterior y al mismo período un año antes</translation>
    </message>
    <message>
        <source>O gráfico aparece quando todas as páginas estiverem geradas.</source>
        <translation>El gráfico aparece cuando todas las páginas estén generadas.</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Medida</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Preço por arroba e cabeças por data de abate</source>
        <translation>Precio por arroba y cabezas por fecha de faena</translation>
    </message>
</context>
<context>
    <name>PurchaseRows</name>
    <message>
        <source>Data Abate</source>
        <translation>Fecha Faena</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Vendedor</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Acerto</source>
        <translation>Liquidación</translation>
    </message>
    <message>
        <source>Nota Fiscal</source>
        <translation>Factura</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Cabeças</source>
        <translation>Cabezas</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Preço Unitário</source>
        <translation>Precio Unitario</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Frete</source>
        <translation>Flete</translation>
    </message>
    <message>
        <source>Comissão</source>
        <translation>Comisión</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>Semana de %1</source>
        <translation>Semana del %1</translation>
    </message>
    <message>
        <source>(sem vendedor)</source>
        <translation>(sin vendedor)</translation>
    </message>
    <message>
        <source>(sem empresa)</source>
        <translation>(sin empresa)</translation>
    </message>
</context>
<context>
    <name>PurchaseRowsBar</name>
    <message>
        <source>&amp;Agrupar por:</source>
        <translation>&amp;Agrupar por:</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Vendedor</source>
        <translation>Vendedor</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Semana</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>&amp;Filtrar:</source>
        <translation>&amp;Filtrar:</translation>
    </message>
    <message>
        <source>Digite parte de qualquer coluna</source>
        <translation>Escriba parte de cualquier columna</translation>
    </message>
    <message>
        <source>1 linha</source>
        <translation>1 línea</translation>
    </message>
    <message>
        <source>%1 linhas</source>
        <translation>%1 líneas</translation>
    </message>
    <message>
        <source>%1 de %2 linhas</source>
        <translation>%1 de %2 líneas</translation>
    </message>
    <message>
        <source>Organizando as linhas… %1%</source>
        <translation>Organizando las líneas… %1%</translation>
    </message>
    <message>
        <source>Lendo as compras… %1 linhas</source>
        <translation>Leyendo las compras… %1 líneas</translation>
    </message>
</context>
<context>
    <name>SummaryExportFormats</name>
    <message>
        <source>Excel (como impresso)</source>
        <translation>Excel (como impreso)</translation>
    </message>
    <message>
        <source>PDF com gráfico</source>
        <translation>PDF con gráfico</translation>
    </message>
</context>
<context>
    <name>SummaryMail</name>
    <message>
        <source>Resumo de Compra de Animais — %1 a %2</source>
        <translation>Resumen de Compra de Animales — %1 a %2</translation>
    </message>
    <message>
        <source>Resumo de Compra de Animais %1 a %2</source>
        <translation>Resumen de Compra de Animales %1 a %2</translation>
    </message>
    <message>
        <source>Não foi possível abrir o programa de e-mail deste computador (xdg-email). O relatório foi gravado em:
%1
Anexe este arquivo à mensagem pelo seu programa de e-mail.</source>
        <translation>No fue posible abrir el programa de correo electrónico de esta computadora (xdg-email). El informe se guardó en:
%1
Adjunte este archivo al mensaje desde su programa de correo electrónico.</translation>
    </message>
    <message>
        <source>Enviar por e-mail…</source>
        <translation>Enviar por correo electrónico…</translation>
    </message>
    <message>
        <source>Enviar o relatório por e-mail</source>
        <translation>Enviar el informe por correo electrónico</translation>
    </message>
    <message>
        <source>Em PDF</source>
        <translation>En PDF</translation>
    </message>
    <message>
        <source>Em planilha (como impresso)</source>
        <translation>En planilla (como impreso)</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Páginas contínuas</source>
        <translation>Páginas continuas</translation>
    </message>
    <message>
        <source>Páginas uma após a outra, lado a lado quando couberem</source>
        <translation>Páginas una tras otra, lado a lado cuando caben</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Reporte</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Envia</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Vea el informe en video</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar correo</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cierre la ventana</translation>
    </message>
</context>
</TS>
