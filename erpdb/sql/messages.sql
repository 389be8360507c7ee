-- How the ERP words the failures its users meet most; any other text is shown as it came.
INSERT INTO norva.erro_mensagem (ordem, padrao, mensagem) VALUES
(10, '%division by zero%', 'Divisão por zero: há totais sem cabeças ou sem peso no período escolhido.'),
(20, '%permission denied%', 'Acesso negado: o usuário não tem permissão para esta operação.'),
(30, '%unique%', 'Registro duplicado: já existe um registro com estes dados.'),
(40, '%no such table%', 'Objeto do banco de dados não encontrado. Contate o suporte.'),
(50, '%does not exist%', 'Objeto do banco de dados não encontrado. Contate o suporte.');
